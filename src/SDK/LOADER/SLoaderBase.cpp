/*
 * Shared behaviour of the loaders: looking in the embed map, counting the bytes read and reporting
 * the outcome.
 */
#include "SDK/LOADER/SLoaderBase.h"

#include "SDK/LOADER/SPackagedFiles.h"

namespace SDK::LOADER {

SLoaderBase::SLoaderBase(std::function<void()> aComplete, std::function<void()> aError, SEmbedMap* aEmbed)
    : iComplete(std::move(aComplete)), iError(std::move(aError)), iEmbed(aEmbed ? aEmbed : &iOwnEmbed) {}

void SLoaderBase::Free() {
  ClearLoader();
  iComplete = nullptr;
  iError = nullptr;
}

SLoadedData SLoaderBase::GetEmbedData(const std::string& aID, const std::string& aPath) const {
  if (auto it = iEmbed->find(aID); it != iEmbed->end()) return it->second;
  if (auto it = iEmbed->find(aPath); it != iEmbed->end()) return it->second;
  return {};
}

Bytes SLoaderBase::Request(const std::string& aPath, std::string& error) {
  Bytes b = SPackagedFiles::Read(aPath, &error);
  // The sum is clamped to the room left below INT32_MAX, so the counter stops there instead of
  // overflowing.
  if (b) iLoadedBytes += int(std::min<size_t>(b->size(), size_t(INT32_MAX - iLoadedBytes)));
  return b;
}

void SLoaderBase::ReportComplete() {
  ClearLoader();
  // A copy is called, so a callback may run Free, which nulls iComplete, without destroying
  // itself.
  if (auto f = iComplete) f();
}

void SLoaderBase::ReportError() {
  ClearLoader();
  if (auto f = iError) f();
}

}  // namespace SDK::LOADER
