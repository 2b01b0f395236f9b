#pragma once
// The registry of campaign configurations by speed, filled by the configuration tasks of
// the setup answer. Stand-in: empty until the configuration issue gives it its entries and operations.

class CampaignSetup {};
