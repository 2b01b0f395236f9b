/*
 * Declares one small message class per city, building or campaign action: WIRE_FIELDS lists the
 * members it carries, url() names the REST path and GetStringDescription() gives a short text
 * naming the object concerned. A sender builds the request with its ids; the default constructors
 * leave pointers null and numbers zero. Ids and positions are shared pointers, so a request shares
 * those objects with its creator instead of copying them, and a later change to one shows in the
 * request as well.
 */
#pragma once
// The requests about cities, their buildings and campaigns.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/models/MapPosition.h"
#include "data/models/ids/ModelIds.h"
#include "server/requests/PlayerRequest.h"

// "rest/building/buy": a new building of a kind at a cell of a city.
class BuildingBuyRequest : public PlayerRequest<BuildingBuyRequest> {
 public:
  ENGINE_TYPE_NAME(BuildingBuyRequest)

  std::shared_ptr<ModelId> cityId;
  Wire::Text buildingKind;
  std::shared_ptr<MapPosition> pos;
  // A member missing from this list stays out of the body, so a new field has to be added here as
  // well as declared.
  WIRE_FIELDS(BuildingBuyRequest, cityId, buildingKind, pos)

  BuildingBuyRequest() = default;
  // The parameters hide the members of the same name and are moved from in the initialisers, so
  // code added to the constructor body must not read them.
  BuildingBuyRequest(std::shared_ptr<ModelId> cityId, Wire::Text buildingKind, std::shared_ptr<MapPosition> pos)
      : cityId(std::move(cityId)), buildingKind(std::move(buildingKind)), pos(std::move(pos)) {}

  std::string url() const override { return "rest/building/buy"; }
  // Names the kind only; the city and the position are left out, so two purchases of the same kind
  // read alike.
  std::string GetStringDescription() const override { return "BuildingBuyRequest[" + RequestText::Of(buildingKind) + "]"; }
};

// "rest/building/updateJobs": the jobs of a building whose timer ran out.
class BuildingJobUpdateRequest : public PlayerRequest<BuildingJobUpdateRequest> {
 public:
  ENGINE_TYPE_NAME(BuildingJobUpdateRequest)

  std::shared_ptr<BuildingModelId> buildingId;
  WIRE_FIELDS(BuildingJobUpdateRequest, buildingId)

  BuildingJobUpdateRequest() = default;
  // Explicit, so a bare building id does not silently turn into a request where one is expected.
  explicit BuildingJobUpdateRequest(std::shared_ptr<BuildingModelId> buildingId) : buildingId(std::move(buildingId)) {}

  std::string url() const override { return "rest/building/updateJobs"; }
  std::string GetStringDescription() const override {
    return "BuildingJobUpdateRequest[" + RequestText::Of(buildingId) + "]";
  }
};

// "rest/city/view": a city's task tree; without an id, the current city's.
class CityRequest : public PlayerRequest<CityRequest> {
 public:
  ENGINE_TYPE_NAME(CityRequest)

  std::shared_ptr<CityModelId> cityId;
  WIRE_FIELDS(CityRequest, cityId)

  CityRequest() = default;
  explicit CityRequest(std::shared_ptr<CityModelId> cityId) : cityId(std::move(cityId)) {}

  std::string url() const override { return "rest/city/view"; }
  std::string GetStringDescription() const override { return "CityRequest[" + RequestText::Of(cityId) + "]"; }
};

// "rest/city/setCurrent": the city the player works in.
class SetCurrentCityRequest : public PlayerRequest<SetCurrentCityRequest> {
 public:
  ENGINE_TYPE_NAME(SetCurrentCityRequest)

  std::shared_ptr<CityModelId> cityId;
  // The same single field as in CityRequest; the path and the description tell the two apart.
  WIRE_FIELDS(SetCurrentCityRequest, cityId)

  SetCurrentCityRequest() = default;
  explicit SetCurrentCityRequest(std::shared_ptr<CityModelId> cityId) : cityId(std::move(cityId)) {}

  std::string url() const override { return "rest/city/setCurrent"; }
  std::string GetStringDescription() const override {
    return "SetCurrentCityRequest[" + RequestText::Of(cityId) + "]";
  }
};

// "rest/map/selectCity": a city of the world map by its number.
class SelectCityRequest : public PlayerRequest<SelectCityRequest> {
 public:
  ENGINE_TYPE_NAME(SelectCityRequest)

  std::int32_t id = 0;
  // A plain 32-bit number, unlike the CityModelId of the requests above, so the two are not
  // interchangeable.
  WIRE_FIELDS(SelectCityRequest, id)

  SelectCityRequest() = default;
  explicit SelectCityRequest(std::int32_t id) : id(id) {}

  std::string url() const override { return "rest/map/selectCity"; }
  // With id 12 this gives "SelectCityRequest[12]"; a default-made request gives
  // "SelectCityRequest[0]".
  std::string GetStringDescription() const override { return "SelectCityRequest[" + std::to_string(id) + "]"; }
};

// "rest/campaign/cancel".
class CampaignCancelRequest : public PlayerRequest<CampaignCancelRequest> {
 public:
  ENGINE_TYPE_NAME(CampaignCancelRequest)

  std::shared_ptr<CampaignModelId> campaignId;
  WIRE_FIELDS(CampaignCancelRequest, campaignId)

  CampaignCancelRequest() = default;
  explicit CampaignCancelRequest(std::shared_ptr<CampaignModelId> campaignId) : campaignId(std::move(campaignId)) {}

  std::string url() const override { return "rest/campaign/cancel"; }
  std::string GetStringDescription() const override {
    return "CampaignCancelRequest[" + RequestText::Of(campaignId) + "]";
  }
};

// "rest/campaign/click": a campaign of the activity log entered.
class EnterCampaignRequest : public PlayerRequest<EnterCampaignRequest> {
 public:
  ENGINE_TYPE_NAME(EnterCampaignRequest)

  std::shared_ptr<CampaignModelId> campaignId;
  // The same campaign id as in the cancel request: the path decides whether the campaign is
  // entered or cancelled.
  WIRE_FIELDS(EnterCampaignRequest, campaignId)

  EnterCampaignRequest() = default;
  explicit EnterCampaignRequest(std::shared_ptr<CampaignModelId> campaignId) : campaignId(std::move(campaignId)) {}

  std::string url() const override { return "rest/campaign/click"; }
  std::string GetStringDescription() const override {
    return "EnterCampaignRequest[" + RequestText::Of(campaignId) + "]";
  }
};
