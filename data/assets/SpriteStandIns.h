#pragma once
// The sprites the asset database answers in place of one its atlas lacks: a key names a sprite that has no
// picture, and the naming rule's fallback is drawn instead ("unknown", "question", ...). Each answer is a
// copy of the fallback, one per missing name and kept for the process, so it draws the same picture while
// anything holding it can still be told to draw a stand-in, and for which name. The layout test reads this
// to fail on a screen that draws one; a player sees the fallback's picture.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Sprite;
}

namespace SpriteStandIns {

// The stand-in for `wanted` drawn with `fallback`'s picture; none when there is no fallback.
std::shared_ptr<const platform::Sprite> For(const std::shared_ptr<const platform::Sprite>& fallback,
                                            std::string_view wanted);
// The sprite name a stand-in was answered for; empty for any other sprite (or none).
std::string WantedBy(const platform::Sprite* sprite);
// How many stand-ins were made so far.
std::size_t Count();

}  // namespace SpriteStandIns
