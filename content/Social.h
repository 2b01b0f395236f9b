#pragma once
// The social screens: the market's new-offer popup, the diplomacy deal popup and the mailbox with its two
// kinds of mail; the banner looks; and the local player's banner, statuses and mailbox button in the city's
// top panel.

namespace platform {
class Transform;
}

// "PopupNewOffer", "PopupDiplomacyDeal", "PopupMailbox" and the templates they and the banner use.
void RegisterSocialTemplates();

// Under the top panel's bar: the banner between the city's name and the map button, and, just below the
// bar's lower edge on the left, the status buttons and the mailbox button.
void AddCitySocialWidgets(platform::Transform* bar);
