#pragma once
// The entries of the construction popup: one row per offered building kind, filled from the form's
// "entry1" and "entry2", each with a build button that asks the server to place its kind.

namespace platform {
class Transform;
}

void AddConstructionEntries(platform::Transform* panel);
