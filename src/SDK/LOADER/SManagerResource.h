#pragma once
// The loading manager behind the registry: reads the resource descriptor once, then runs at
// most one loading job per resource set and tells every requester when it ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Xml.h"

namespace SDK::CORE {
class SWindow;
}

namespace SDK::LOADER {

class SResource;
class SLoaderAssets;
class SLoaderResource;

class SManagerResource {
 public:
  explicit SManagerResource(SResource& aRegistry);
  ~SManagerResource();

  void Initialize(const std::string& aPath, const std::function<void()>& aFuncComplete, bool aNeedCreateAtlas);
  void LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                        const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd);
  void LoadResourceByNode(const pugi::xml_node& aNodeXML, const std::function<void()>& aFuncComplete,
                          const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd);
  double CalcProcLoaded(const std::string& aResID) const;

  // The descriptor document; null until it is read, and for good when it could not be.
  const platform::XmlDoc& resourceXML() const { return iResourceXML; }
  size_t runningJobs() const { return iListJobs.size(); }

  // The start-up atlas cache pass (private storage): run with the descriptor, it calls its
  // callback when it ends. Without one the start-up callback runs at once.
  using AtlasCachePass = std::function<void(const platform::XmlDoc& aDescriptor, std::function<void()> aDone,
                                            bool aNeedCreateAtlas)>;
  static AtlasCachePass& StartupAtlasPass();

 private:
  struct QResItem;
  void OnJobComplete(QResItem* aJob);
  void OnJobError(QResItem* aJob);
  void RemoveJob(QResItem* aJob);

  SResource& iRegistry;
  platform::XmlDoc iResourceXML;
  std::vector<std::shared_ptr<QResItem>> iListJobs;
  std::unique_ptr<SLoaderAssets> iConfigLoader;
};

}  // namespace SDK::LOADER
