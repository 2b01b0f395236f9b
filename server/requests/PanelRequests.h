#pragma once
// The requests of server popups and job clicks.

#include <memory>
#include <string>
#include <utility>

#include "data/models/ids/ModelId.h"
#include "foundation/json/ITovValue.h"
#include "data/models/GuiContext.h"
#include "server/requests/PlayerRequest.h"

// "rest/ui/buttonClick": a popup button without panel data.
class ButtonClickRequest : public PlayerRequest<ButtonClickRequest> {
 public:
  ENGINE_TYPE_NAME(ButtonClickRequest)

  Wire::Text popupId;
  Wire::Text buttonId;
  WIRE_FIELDS(ButtonClickRequest, popupId, buttonId)

  ButtonClickRequest() = default;
  ButtonClickRequest(Wire::Text popupId, Wire::Text buttonId)
      : popupId(std::move(popupId)), buttonId(std::move(buttonId)) {}

  std::string url() const override { return "rest/ui/buttonClick"; }
  std::string GetStringDescription() const override {
    return "ButtonClickRequest[" + RequestText::Of(popupId) + "," + RequestText::Of(buttonId) + "]";
  }
};

// "rest/ui/panelSubmit?popupId=..&buttonId=..": the panel's values with the popup and button merged in.
class PanelSubmitRequest : public PlayerRequest<PanelSubmitRequest> {
 public:
  ENGINE_TYPE_NAME(PanelSubmitRequest)

  Wire::Text popupId;
  Wire::Text buttonId;
  WIRE_FIELDS(PanelSubmitRequest, popupId, buttonId)
  // The values of the panel's fields; may be absent.
  Engine::ITovObjectPtr data;

  PanelSubmitRequest() = default;
  PanelSubmitRequest(Wire::Text popupId, Wire::Text buttonId, Engine::ITovObjectPtr data)
      : popupId(std::move(popupId)), buttonId(std::move(buttonId)), data(std::move(data)) {}

  std::string url() const override;
  // The system object ("popupId", "buttonId", those set) handed to OnSerialized.
  Engine::JsonObjectPtr SerializeJson() const override { return OnSerialized(Wire::Write(*this)); }
  // The body: without data (or with data that is no object) the system object; otherwise the data's keys in
  // their order, a system key the data holds taking the system value in its place, then the system keys the
  // data lacks.
  virtual Engine::JsonObjectPtr OnSerialized(Engine::JsonObjectPtr jsonSystem) const;
  std::string GetStringDescription() const override {
    return "PanelSubmitRequest[" + RequestText::Of(popupId) + "," + RequestText::Of(buttonId) + "]";
  }
  // The description, then "Data: [" + the data's JSON text (or "null") + "]".
  std::string ToString() const override;
};

// "rest/ui/panelRefresh": a server popup shown again.
class PanelRefreshRequest : public PlayerRequest<PanelRefreshRequest> {
 public:
  ENGINE_TYPE_NAME(PanelRefreshRequest)

  Wire::Text popupId;
  WIRE_FIELDS(PanelRefreshRequest, popupId)

  PanelRefreshRequest() = default;
  explicit PanelRefreshRequest(Wire::Text popupId) : popupId(std::move(popupId)) {}

  std::string url() const override { return "rest/ui/panelRefresh"; }
  std::string GetStringDescription() const override { return std::string(TypeName()); }
};

// "rest/ui/popupClosed": a server popup gone.
class PopupClosedRequest : public PlayerRequest<PopupClosedRequest> {
 public:
  ENGINE_TYPE_NAME(PopupClosedRequest)

  Wire::Text popupId;
  WIRE_FIELDS(PopupClosedRequest, popupId)

  PopupClosedRequest() = default;
  explicit PopupClosedRequest(Wire::Text popupId) : popupId(std::move(popupId)) {}

  std::string url() const override { return "rest/ui/popupClosed"; }
  std::string GetStringDescription() const override { return "PopupClosedRequest[" + RequestText::Of(popupId) + "]"; }
};

// "rest/ui/jobClick": a job of a model chosen, with the GUI context it was chosen in.
class JobRequest : public PlayerRequest<JobRequest> {
 public:
  ENGINE_TYPE_NAME(JobRequest)

  Wire::Text jobId;
  std::shared_ptr<ModelId> modelId;
  std::shared_ptr<GuiContext> context;
  WIRE_FIELDS(JobRequest, jobId, modelId, context)

  JobRequest() = default;
  JobRequest(Wire::Text jobId, std::shared_ptr<ModelId> modelId, std::shared_ptr<GuiContext> context)
      : jobId(std::move(jobId)), modelId(std::move(modelId)), context(std::move(context)) {}

  std::string url() const override { return "rest/ui/jobClick"; }
  std::string GetStringDescription() const override {
    return "JobRequest[" + RequestText::Of(jobId) + " for " + RequestText::Of(modelId) + "]";
  }
};
