#include "bonuslevel/Card.h"

#include <tinyxml.h>

#include <algorithm>
#include <map>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

const char* const kDifferencesFolder = ".\\textures\\BonusLevels\\Differences\\";

namespace {

void ReportCardError(const std::string& text) { ReportError(W("Ошибка загрузки карточек"), text); }

// Reports the first of the named attributes that the element lacks; true when all are there.
bool HasAttributes(const TiXmlElement* element, std::initializer_list<const char*> names,
                   const std::string& fileName) {
  for (const char* name : names) {
    if (element->Attribute(name)) continue;
    ReportCardError(W("Файл ") + fileName + W(": у элемента ") + element->ValueStr() +
                    W(" нет атрибута ") + name + W("; элемент пропущен"));
    return false;
  }
  return true;
}

bool HasIntAttributes(const TiXmlElement* element, std::initializer_list<const char*> names,
                      const std::string& fileName) {
  int unused = 0;
  for (const char* name : names) {
    if (ReadIntAttribute(element, name, unused)) continue;
    ReportCardError(W("Файл ") + fileName + W(": у элемента ") + element->ValueStr() +
                    W(" нет числового атрибута ") + name + W("; элемент пропущен"));
    return false;
  }
  return true;
}

// Background and layers are got by name with linear filtering; a picture file that does not
// load would leave an invisible card, so it is reported (the manager reports unknown ids).
// A file is decoded when the card is first drawn: every level's cards are read at start.
TextureRef GetCardPicture(const std::string& name, ResourceManager& resources) {
  TextureRef picture = !name.empty() && name[0] == '#'
                           ? resources.GetResource(name, true)
                           : resources.GetResourceOnFirstUse(name, true);
  if (!name.empty() && name[0] != '#' && (!picture || picture->imageWidth <= 0))
    ReportCardError(W("Не загружена картинка карточки ") + name);
  return picture;
}

// The first element of that name and every following sibling, whatever its name.
template <class Visit>
void ForRun(const TiXmlElement* parent, const char* firstName, Visit visit) {
  if (!parent) return;
  for (const TiXmlElement* e = parent->FirstChildElement(firstName); e; e = e->NextSiblingElement())
    visit(e);
}

// The patches read so far, by resolved file name, with what was made of each.
using LoadedPatches = std::map<std::string, Difference>;

void ReadCardDifferences(const TiXmlElement* cardElement, const std::string& fileName, Card& card,
                         LoadedPatches& loaded) {
  // The list is made to its size once.
  const TiXmlElement* list = cardElement->FirstChildElement("Differences");
  size_t count = 0;
  ForRun(list, "Difference", [&](const TiXmlElement*) { ++count; });
  card.differences.reserve(count);
  ForRun(list, "Difference", [&](const TiXmlElement* e) {
    if (!HasAttributes(e, {"texture"}, fileName) || !HasIntAttributes(e, {"x", "y"}, fileName))
      return;
    Difference& difference = card.differences.emplace_back();
    ReadStringAttribute(e, "texture", difference.texture);
    using NumberLimits::kCoordinate;
    difference.x = BoundedIntAttribute(e, "x", -kCoordinate, kCoordinate, 0);
    difference.y = BoundedIntAttribute(e, "y", -kCoordinate, kCoordinate, 0);
    const std::string file = Files::ResolvePath(kDifferencesFolder + difference.texture);
    const auto known = loaded.find(file);
    if (known != loaded.end()) {
      difference.picture = known->second.picture;
      difference.mask = known->second.mask;
      difference.width = known->second.width;
      difference.height = known->second.height;
    } else if (LoadDifferencePicture(difference)) {
      Difference& patch = loaded[file];
      patch.picture = difference.picture;
      patch.mask = difference.mask;
      patch.width = difference.width;
      patch.height = difference.height;
    } else {
      card.differences.pop_back();
    }
  });
}

// Counted before anything is loaded: every difference decodes a picture.
bool CountsFit(const TiXmlElement* root, const std::string& fileName) {
  int cards = 0, mostDifferences = 0;
  ForRun(root, "Card", [&](const TiXmlElement* e) {
    ++cards;
    int differences = 0;
    ForRun(e->FirstChildElement("Differences"), "Difference", [&](const TiXmlElement*) { ++differences; });
    mostDifferences = std::max(mostDifferences, differences);
  });
  if (cards <= kMaxCards && mostDifferences <= kMaxCardDifferences) return true;
  ReportCardError(W("Файл ") + fileName + W(": больше ") +
                  std::to_string(cards > kMaxCards ? kMaxCards : kMaxCardDifferences) +
                  (cards > kMaxCards ? W(" карточек") : W(" отличий у карточки")) +
                  W("; карточки не загружены"));
  return false;
}

}  // namespace

bool LoadDifferencePicture(Difference& difference) {
  const std::string path = kDifferencesFolder + difference.texture;
  difference.picture = std::make_unique<Texture2D>();
  Texture2D& picture = *difference.picture;
  if (!picture.Load(path)) {
    ReportCardError(W("Не загружена картинка отличия ") + path + W("; отличие пропущено"));
    return false;
  }
  if (!BuildHitMask(difference)) {
    ReportCardError(W("Картинка отличия ") + path + W(" больше 256 x 256; отличие пропущено"));
    picture.image.MarkUnloaded();
    return false;
  }
  // Every card's patches are read with the screens; only the card being played needs its
  // pictures on the device: each comes back from its file when first drawn.
  difference.width = picture.imageWidth;
  difference.height = picture.imageHeight;
  return true;
}

const ParticlePointCloud& CardLayer::EmitterPoints() const {
  if (!emitterRead_ && !emitter.empty()) emitterPoints_->Load(emitter);
  emitterRead_ = true;
  return *emitterPoints_;
}

bool LoadCardFile(Card& card, const std::string& fileName, ResourceManager& resources) {
  card.background = TextureRef();
  card.layers.clear();
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return false;
  const TiXmlElement* root = document.RootElement();
  if (!root) return false;
  const TiXmlElement* background = root->FirstChildElement("background");
  if (!background) {
    ReportCardError(W("В файле карточки ") + fileName + W(" нет элемента background"));
  } else if (HasAttributes(background, {"texture2D"}, fileName)) {
    card.background = GetCardPicture(background->Attribute("texture2D"), resources);
  }
  ForRun(root, "mapLayer", [&](const TiXmlElement* e) {
    if (!HasAttributes(e, {"texture2D"}, fileName)) return;
    CardLayer layer;
    layer.picture = GetCardPicture(e->Attribute("texture2D"), resources);
    layer.x = BoundedIntAttribute(e, "x", -NumberLimits::kCoordinate, NumberLimits::kCoordinate, 0);
    layer.y = BoundedIntAttribute(e, "y", -NumberLimits::kCoordinate, NumberLimits::kCoordinate, 0);
    ReadStringAttribute(e, "effect", layer.effect);
    ReadStringAttribute(e, "emitter", layer.emitter);
    card.layers.push_back(std::move(layer));
  });
  return true;
}

void ReadDifferences(const std::string& fileName, ResourceManager& resources,
                     std::vector<Card>& cards) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  const TiXmlElement* root = document.RootElement();
  if (!CountsFit(root, fileName)) return;
  LoadedPatches loaded;
  ForRun(root, "Card", [&](const TiXmlElement* e) {
    if (!HasAttributes(e, {"name", "fileName"}, fileName)) return;
    Card card;
    card.name = e->Attribute("name");
    card.fileName = e->Attribute("fileName");
    LoadCardFile(card, card.fileName, resources);
    ReadCardDifferences(e, fileName, card, loaded);
    // Such a card would never complete; the level then ends once its cards have appeared.
    if (card.differences.empty()) ReportCardError(W("У карточки ") + card.name + W(" нет отличий"));
    cards.push_back(std::move(card));
  });
}
