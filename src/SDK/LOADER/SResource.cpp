#include "SDK/LOADER/SResource.h"

#include <algorithm>
#include <stdexcept>

#include "SDK/CORE/SApplication.h"
#include "SDK/DEBUG/SLoger.h"
#include "platform/gpu/TextureAtlas.h"

namespace SDK::LOADER {

using SDK::CORE::SApplication;
using SDK::DEBUG::SLoger;

std::unique_ptr<SResource> SResource::sInstance;

void SResource::Initialize(double aResWidth, double aResHeight) {
  if (sInstance) throw std::runtime_error("SResource.constructor -> sInstance is exists");
  auto r = std::make_unique<SResource>();
  double ratio = std::min(SApplication::WIDTH / aResWidth, SApplication::HEIGHT / aResHeight);
  r->iScaleRes = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
  r->iScale = SApplication::SCALE * r->iScaleRes;
  sInstance = std::move(r);
}

void SResource::SetScale(double aScale) { iScale = aScale * iScaleRes; }

void SResource::ClearResource() {
  SLoger::LOG("SResouce.ClearResource -> start", true);
  for (auto it = iPictures.begin(); it != iPictures.end();) {
    if (it->second.needClear) {
      it->second.texture->dispose();
      it = iPictures.erase(it);
    } else {
      ++it;
    }
  }
  SLoger::LOG("SResouce.ClearResource -> finish", true);
}

void SResource::LoadResourceByID(const std::string& aResID, const std::function<void()>& aFuncComplete,
                                 const std::function<void()>& aFuncError, SDK::CORE::SWindow* aWnd) {
  if (iLoader) {
    iLoader(aResID, aFuncComplete, aFuncError, aWnd);
    return;
  }
  if (aFuncComplete) aFuncComplete();
}

std::shared_ptr<SDK::CORE::STexture> SResource::GetTexture(const std::string& aID, const std::string&) {
  auto it = iPictures.find(aID);
  if (it == iPictures.end()) {
    SLoger::ERROR("SResource.GetTexture -> resouce [" + aID + "] not found");
    return nullptr;
  }
  return it->second.texture;
}

platform::SRef<SDK::CORE::SBitmap> SResource::GetBitmap(const std::string& aID, bool, const std::string& aPath) {
  auto tex = GetTexture(aID, aPath);
  if (!tex) return nullptr;
  return platform::Create<SDK::CORE::SBitmap>(tex, aID);
}

void SResource::AddPictureFile(const std::string& aPicID, const platform::SRef<platform::Bitmap>& aPic,
                               bool aNeedClear, const std::string& aPath, std::optional<platform::Point> dp) {
  if (!aPic) {
    SLoger::WARNING("SResource.AddPictureFile -> no picture for [" + aPicID + "]");
    return;
  }
  auto gpuTex = platform::gpu::Texture::FromBitmap(aPic, SDK::CORE::SBitmapBase::sGenerateMipMaps,
                                                   SDK::CORE::SBitmapBase::sOptimizeForRenderToTexture);
  auto tex = std::make_shared<SDK::CORE::STexture>(gpuTex, aPic, aPath);
  tex->dp = dp;
  iPictures[aPicID] = {tex, aNeedClear};
}

bool SResource::AddAtlasPage(const platform::SRef<platform::Bitmap>& aPage, const std::string& aDescription,
                             bool aNeedClear, const std::string& aPath) {
  if (!aPage) {
    SLoger::WARNING("SResource.AddAtlasPage -> no page picture [" + aPath + "]");
    return false;
  }
  platform::XmlDoc xml = platform::ParseXml(aDescription);
  if (!xml || !xml->document_element()) {
    SLoger::WARNING("SResource.AddAtlasPage -> malformed description [" + aPath + "]");
    return false;
  }
  auto pageTex = platform::gpu::Texture::FromBitmap(aPage, SDK::CORE::SBitmapBase::sGenerateMipMaps,
                                                    SDK::CORE::SBitmapBase::sOptimizeForRenderToTexture);
  std::vector<std::string> errors;
  auto atlas = platform::gpu::TextureAtlas::Make(pageTex, xml, &errors);
  for (auto& e : errors) SLoger::WARNING("SResource.AddAtlasPage -> " + e);
  if (!atlas) {
    SLoger::WARNING("SResource.AddAtlasPage -> no usable picture on page [" + aPath + "]");
    return false;
  }
  double pageScale = platform::NumberAttribute(xml->document_element(), "scale").value_or(1);
  if (pageScale <= 0) pageScale = 1;
  for (auto& name : atlas->names()) {
    auto tex = std::make_shared<SDK::CORE::STexture>(atlas->getTexture(name), nullptr, aPath);
    tex->MemmoryAtlas(name, aPage, xml);
    iPictures[name] = {tex, aNeedClear};
    SDK::CORE::SBitmap::AddScaleRules(name, SApplication::SCALE / pageScale);
  }
  return true;
}

}  // namespace SDK::LOADER
