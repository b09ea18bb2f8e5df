#pragma once
// The pictures of the hidden-object level around the scenes: the carved frame with the item
// panel along the bottom, the panel's lights, check, slot cover, swarm light and solved
// seal, the gear sign, each realm's two corner ornaments, and each realm's key and aura.

#include <string>

namespace ispygen {

// False (with a line on stderr) when a picture cannot be written.
bool WritePanelPictures(const std::string& gameFolder);

}  // namespace ispygen
