#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/Widget.h"
#include "ispy/ISpyActions.h"
#include "ispy/ISpyObjects.h"
#include "ispy/ISpyPictureData.h"
#include "ispy/ISpySplitItem.h"

class ResourceManager;
class Texture2D;
class TiXmlElement;
struct Player;

// The painted scene of a hidden-object level and its collections: the level's textures,
// picture records, pictures by id, split items in order of first appearance, regions by
// id, and the drawing order. LoadLevel fills them from the level and actions files and
// restores what the player found before; ClearScene releases them.
class ISpyScene : public Widget {
 public:
  // Entries that name the same picture file share one texture, whatever their alpha limits.
  using TextureMap = std::map<std::string, std::shared_ptr<Texture2D>>;
  using PictureList = std::vector<std::unique_ptr<ISpyPictureData>>;
  using SplitItemList = std::vector<std::pair<std::string, std::unique_ptr<ISpySplitItem>>>;
  using RegionMap = std::map<std::string, std::unique_ptr<ISpyRegion>>;

  explicit ISpyScene(const std::string& name);
  ~ISpyScene() override;

  // The most texture and picture entries a level file may have: a few times the largest
  // level's. A file with more is refused whole.
  static constexpr int kMaxTextureEntries = 200;
  static constexpr int kMaxPictureEntries = 400;

  // The whole load, after the scene is cleared; the found items and regions of the active
  // player (none while no profile is active) come back as they were left. Answers whether
  // both files loaded; after a failure the scene is empty.
  bool LoadLevel(const std::string& levelFile, const std::string& actionsFile);
  // The picture files a level file's textures name, each once, in the file's order (none when
  // it cannot be read): what LoadLevel reads, to be decoded ahead.
  static std::vector<std::string> LevelPictureFiles(const std::string& levelFile);
  // Decodes the level file's pictures ahead and makes their textures in the frames of the
  // prepared uploads (before a cross-fade's midpoint), not in the load: the next LoadLevel
  // takes those made by then and drops the rest.
  void PrepareLevelTextures(ResourceManager& resources, const std::string& levelFile);
  // The same with the found sets of the given player (nullptr: restore nothing).
  bool LoadLevel(const std::string& levelFile, const std::string& actionsFile,
                 const Player* player);
  // Releases every collection: regions (their actions stop their tracks and take their
  // effects out of the draw list) first, then the draw list, items, pictures, textures.
  void ClearScene();

  // The region of that id, made (empty) when there is none.
  ISpyRegion& GetOrCreateRegion(const std::string& regionId);
  // The first split item of that id, appended when there is none.
  ISpySplitItem& GetOrCreateSplitItem(const std::string& itemId);
  ISpyPicture* FindObject(const std::string& objectId) const;
  ISpyRegion* FindRegion(const std::string& regionId) const;
  ISpySplitItem* FindSplitItem(const std::string& itemId) const;

  // Every object of the draw list, in list order.
  void Draw() override;
  // Every picture (id order), then every region (id order) with its actions.
  void UpdateObjects(float dt);
  // UpdateObjects, then every split item (list order) counts its pieces.
  void UpdateScene(float dt);

  // ---- The rules of play ----
  // Hover: the item and the region under the pointer (a busy one stays), then every object.
  void MouseMove(const Point& p) override;
  // Tries both an item and a region at the point; "ISpyFail" when neither; never taken.
  bool MouseDown(const Point& p) override;
  // Finds the item under the point (within 5 pixels): disabled, reported to the level as
  // "ItemFound" and kept in the player's found items.
  bool TryFindItem(const Point& p);
  // Opens the enabled region under the point when it needs exactly usedItem (none for a
  // plain click).
  bool TryRegion(const Point& p, ISpySplitItem* usedItem);
  // The region opens: its required item fades out of its slot, its actions start, and the
  // level hears "RegionFound".
  void RegionFound(ISpyRegion& region);

  TextureMap textures;
  // The hit masks of the entries whose alpha limit differs from their texture's, by id
  // (shared by the entries naming one file at one limit).
  TextureMap limitMasks;
  PictureList pictures;
  ISpyObjectMap objects;
  SplitItemList splitItems;
  RegionMap regions;
  ISpyDrawList drawList;
  ISpyPicture* hoveredItem = nullptr;
  bool recordFoundItems = true;
  ISpyRegion* hoveredRegion = nullptr;
  bool recordFoundRegions = true;

 protected:
  // Every sample of the scene and level goes through here (tests listen).
  virtual void PlaySample(const std::string& sample);
  // Where the scene's news ("ItemFound", "RegionFound", "SplitItemFound") goes: the level,
  // which is this widget.
  virtual void SceneMessage(const Message& message) { AcceptMessage(message); }

 private:
  // A picture file of the level: its texture, with its hit mask at the alpha limit of the
  // first entry naming the file, and its masks at the other entries' limits.
  struct ScenePicture {
    std::shared_ptr<Texture2D> texture;  // null when the file did not load
    std::map<int, std::shared_ptr<Texture2D>> limitMasks;
  };
  // Pictures made ahead, by resolved file.
  using PreparedTextures = std::map<std::string, ScenePicture>;

  // The picture file read once, with its hit mask at the first alpha limit and a mask at each
  // other one; no texture when it did not load.
  static ScenePicture MakeScenePicture(const std::string& path,
                                       const std::vector<int>& alphaLimits);
  // Whether a picture made ahead has the texture and masks of those limits.
  static bool MadeFor(const ScenePicture& picture, const std::vector<int>& alphaLimits);
  void ReadLevel(const TiXmlElement& root, const std::string& levelFile, PreparedTextures& prepared);
  void ReadTextures(const TiXmlElement* resources, const std::string& levelFile,
                    PreparedTextures& prepared);
  void ReadPictures(const TiXmlElement* objects, const std::string& levelFile);
  void BuildObjects(const std::string& levelFile);
  void ReadActions(const TiXmlElement& root, const std::string& actionsFile);
  void ReadHints(const TiXmlElement* hints);
  void RestoreFound(const Player& player);

  // Shared with the prepared work, which makes nothing once a load has taken the store.
  std::shared_ptr<PreparedTextures> preparedTextures_ = std::make_shared<PreparedTextures>();
};
