/*
 * Registers the book menu's two widget types with the widget factory and gives the game store a
 * resource service that passes each group call on to the resource manager.
 */
#include "books/BooksWiring.h"

#include "books/Books.h"
#include "books/BooksPreview.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/GameInfoServices.h"
#include "gui/WidgetFactory.h"
#include "render/ResourceManager.h"

namespace {

// The store's resource groups ("BooksLayerRes", "Book" + n, "BonusLevelRes") go to the
// resource manager.
class ResourceManagerGroups : public GameInfoServices::Resources {
 public:
  // Each call is forwarded by group name, unchanged.
  void UploadResourceGroup(const std::string& group) override {
    GetResourceManager().UploadResourceGroup(group);
  }
  void ReleaseResourceGroup(const std::string& group) override {
    GetResourceManager().ReleaseResourceGroup(group);
  }
  void PrepareResourceGroup(const std::string& group) override {
    GetResourceManager().PrepareResourceGroup(group);
  }
};

}  // namespace

void InstallBooks() {
  WidgetFactory::Register("Books", &CreateNamedWidget<Books>);
  WidgetFactory::Register("BooksPreview", &CreateNamedWidget<BooksPreview>);
  // Static, so the pointer kept in the store's services stays valid after this call returns.
  static ResourceManagerGroups groups;
  // The current services are copied and only resources is replaced, so the other services stay as
  // they were.
  GameInfoServices::Set services = GetGameInfo().Services();
  services.resources = &groups;
  GetGameInfo().SetServices(services);
}
