/*
 * Reads the resource descriptor and runs the loading jobs for its sets. A request by id is
 * resolved to a descriptor element and passed on as a request by node, which joins a running job
 * with the same set id or creates one and starts its loader. The loader's end comes back to a
 * completion or error handler, which takes the job off the list, frees the loader and then calls
 * the waiting callbacks. Requests by id find nothing until the descriptor has been read.
 */
#include "SDK/LOADER/SManagerResource.h"

#include <sstream>

#include "SDK/CORE/SWindow.h"
#include "SDK/DEBUG/SLoger.h"
#include "SDK/LOADER/SLoaderAssets.h"
#include "SDK/LOADER/SLoaderResource.h"
#include "SDK/LOADER/SResource.h"

namespace SDK::LOADER {

using SDK::DEBUG::SLoger;

// One loading job: the set's element, its loader and everyone waiting for it.
struct SManagerResource::QResItem {
  platform::XmlDoc owner;  // keeps the element's document alive
  pugi::xml_node node;
  std::shared_ptr<SLoaderResource> iLoader;
  bool isComplete = false, isError = false;
  std::vector<std::function<void()>> listComplete, listError;
  std::vector<platform::SWeak<SDK::CORE::SWindow>> listWnd;
  bool isLoaded() const { return isComplete || isError; }
  double procLoaded() const { return isComplete ? 1 : (iLoader ? iLoader->procLoaded() : 0); }
};

SManagerResource::SManagerResource(SResource& aRegistry) : iRegistry(aRegistry) {}
SManagerResource::~SManagerResource() = default;

SManagerResource::AtlasCachePass& SManagerResource::StartupAtlasPass() {
  static AtlasCachePass pass;
  return pass;
}

void SManagerResource::Initialize(const std::string& aPath, const std::function<void()>& aFuncComplete,
                                  bool aNeedCreateAtlas) {
  // Start-up goes on after a failure too: when no descriptor was read, the atlas pass is skipped
  // and aFuncComplete runs at once.
  auto finish = [this, aFuncComplete, aNeedCreateAtlas](bool ok) {
    if (ok) {
      iResourceXML = iConfigLoader->GetXMLFile();
      std::ostringstream text;
      if (iResourceXML) iResourceXML->save(text, "  ");
      SLoger::LOG("SManagerResource.OnLoadConfigComplete\n" + text.str());
    } else {
      SLoger::ERROR("SManagerResource.OnLoadConfigError");
    }
    // Freed, not destroyed: this runs inside the queue's own call.
    iConfigLoader->Free();
    if (iResourceXML && StartupAtlasPass()) {
      // An empty function stands in for a null callback, so the pass can call its aDone without a
      // check.
      StartupAtlasPass()(iResourceXML, aFuncComplete ? aFuncComplete : [] {}, aNeedCreateAtlas);
    } else if (aFuncComplete) {
      aFuncComplete();
    }
  };
  iConfigLoader = std::make_unique<SLoaderAssets>([finish] { finish(true); }, [finish] { finish(false); });
  iConfigLoader->Load(SLoaderAssets::FILE_XML, aPath, aPath, false, false);
}

void SManagerResource::LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                                        const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd) {
  if (iResourceXML) {
    for (pugi::xml_node res : iResourceXML->document_element().children("res")) {
      if (aResID == res.attribute("id").value()) {
        LoadResourceByNode(res, aFuncComplete, aFuncError, aWnd);
        return;
      }
    }
  }
  // An unknown id, or a descriptor not yet read, ends as a success with nothing loaded; aFuncError
  // is not called.
  if (aFuncComplete) aFuncComplete();
}

void SManagerResource::LoadResourceByNode(const pugi::xml_node& aNodeXML, const std::function<void()>& aFuncComplete,
                                          const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd) {
  std::string id = aNodeXML.attribute("id").value();
  platform::SWeak<SDK::CORE::SWindow> wnd;
  if (aWnd) wnd = aWnd->WeakSelf<SDK::CORE::SWindow>();
  for (auto& job : iListJobs) {
    // A request for a set still loading only adds its callbacks and window; the loader is not
    // started again.
    if (job->iLoader && job->iLoader->_resID() == id) {
      job->listComplete.push_back(aFuncComplete);
      job->listError.push_back(aFuncError);
      job->listWnd.push_back(wnd);
      return;
    }
  }
  auto job = std::make_shared<QResItem>();
  // An element outside the descriptor is kept alive by a copy of its own.
  if (iResourceXML && aNodeXML.root() == iResourceXML->root()) {
    job->owner = iResourceXML;
    job->node = aNodeXML;
  } else {
    job->owner = std::make_shared<pugi::xml_document>();
    job->node = job->owner->append_copy(aNodeXML);
  }
  job->listComplete.push_back(aFuncComplete);
  job->listError.push_back(aFuncError);
  job->listWnd.push_back(wnd);
  iListJobs.push_back(job);
  // The callbacks hold a plain pointer because the job owns the loader that stores them; a shared
  // pointer there would form a cycle. The handlers look the pointer up in the list before using
  // it.
  QResItem* raw = job.get();
  job->iLoader = SLoaderResource::Make(
      job->owner, job->node, [this, raw] { OnJobComplete(raw); }, [this, raw] { OnJobError(raw); }, aWnd);
  // This copy keeps the loader alive through StartLoading even if the job ends, and leaves the
  // list, within that call.
  auto loader = job->iLoader;
  loader->StartLoading();
}

void SManagerResource::RemoveJob(QResItem* aJob) {
  std::erase_if(iListJobs, [aJob](const auto& j) { return j.get() == aJob; });
}

void SManagerResource::OnJobComplete(QResItem* aJob) {
  auto keep = std::find_if(iListJobs.begin(), iListJobs.end(), [aJob](const auto& j) { return j.get() == aJob; });
  // A job no longer listed has already ended, so a repeated report does nothing.
  if (keep == iListJobs.end()) return;
  std::shared_ptr<QResItem> job = *keep;
  job->isComplete = true;
  platform::XmlDoc ui = job->iLoader->uiXML();
  for (auto& w : job->listWnd)
    if (auto wnd = w.lock()) wnd->SaveUI(ui);
  // Removal comes before the callbacks, so that one asking for the same set again starts a new job
  // instead of joining this finished one. The local job pointer keeps the item alive meanwhile.
  RemoveJob(aJob);
  auto callbacks = std::move(job->listComplete);
  job->listError.clear();
  job->listWnd.clear();
  job->iLoader->Free();
  for (auto& f : callbacks)
    if (f) f();
}

void SManagerResource::OnJobError(QResItem* aJob) {
  auto keep = std::find_if(iListJobs.begin(), iListJobs.end(), [aJob](const auto& j) { return j.get() == aJob; });
  if (keep == iListJobs.end()) return;
  std::shared_ptr<QResItem> job = *keep;
  job->isError = true;
  // As on completion, the job is gone before the callbacks run, so one of them may retry the set
  // at once. The windows receive no layout.
  RemoveJob(aJob);
  auto callbacks = std::move(job->listError);
  job->listComplete.clear();
  job->listWnd.clear();
  job->iLoader->Free();
  for (auto& f : callbacks)
    if (f) f();
}

double SManagerResource::CalcProcLoaded(const std::string& aResID) const {
  for (auto& job : iListJobs)
    if (job->iLoader && job->iLoader->_resID() == aResID) return job->procLoaded();
  // A set with no running job counts as fully loaded, whether it has finished or was not
  // requested.
  return 1;
}

}  // namespace SDK::LOADER
