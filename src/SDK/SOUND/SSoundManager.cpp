/*
 * Keeps the registered sounds and routes calls by id, by group or for the whole registry to them.
 * AddSound fills a list of the sounds, a map with the latest sound of an id and, once an id is
 * registered again, a variant set for it. A play picks one sound of the set, while stop, pause,
 * resume, volume and the playing check cover the whole set. The game's pause and the application's
 * focus are separate flags, which ApplyPause merges into one state for the sounds.
 */
#include "SDK/SOUND/SSoundManager.h"

#include "SDK/DEBUG/SLoger.h"
#include "SDK/MATH/SMath.h"
#include "SDK/UTIL/SObjectUtils.h"

namespace SDK::SOUND {

using SDK::DEBUG::SLoger;

SSoundManager* SSoundManager::sInstance = nullptr;
std::unique_ptr<SSoundManager> SSoundManager::sOwned;

namespace {
std::string Num(double v) { return SDK::UTIL::SObjectUtils::ToText(SDK::UTIL::SAny(v)); }
}  // namespace

SSoundManager::SSoundManager() {
  if (sInstance) SLoger::WARNING("SSoundManager -> Constructor -> sInstance Already exists");
  sInstance = this;
}

SSoundManager::~SSoundManager() {
  // A manager constructed later has taken over sInstance, and destroying the earlier one must not
  // clear it.
  if (sInstance == this) sInstance = nullptr;
}

SSoundManager& SSoundManager::instance() {
  // The constructor sets sInstance itself, so a manager built elsewhere beforehand is used and
  // none is created here.
  if (!sInstance) sOwned = std::make_unique<SSoundManager>();
  return *sInstance;
}

void SSoundManager::ResetForTests() {
  sOwned.reset();
  sInstance = nullptr;
}

void SSoundManager::AddSound(platform::SRef<platform::AudioSound> aSound, const std::string& aID,
                             const std::string& aGroup, double aMaxVolume) {
  SLoger::LOG("Add Sound -> id = " + aID + ", group = " + aGroup + ", volume = " + Num(aMaxVolume));
  if (!aSound) {
    SLoger::WARNING("SSoundManager.AddSound -> [" + aID + "] is null");
    return;
  }
  auto sound = platform::Create<SSound>(std::move(aSound), aID, aGroup, aMaxVolume);
  // This lookup has to come before the map entry is overwritten below. The second registration of
  // an id seeds the set with the earlier sound and adds the new one, giving 2; a third finds the
  // set already made and adds just itself, giving 3.
  if (auto earlier = iHashSound.find(aID); earlier != iHashSound.end()) {
    auto [it, made] = iListDublicate.try_emplace(aID);
    if (made) it->second.list.push_back(earlier->second);
    it->second.list.push_back(sound);
    SLoger::LOG("  find dublicate [" + aID + "], count = " + std::to_string(it->second.list.size()));
  }
  iListSound.push_back(sound);
  iHashSound[aID] = sound;
}

template <class F>
void SSoundManager::ForEachVariant(const std::string& aID, F&& f) const {
  // The variant set is checked first because it also contains the sound held in the map.
  if (auto d = iListDublicate.find(aID); d != iListDublicate.end()) {
    auto list = d->second.list;
    for (auto& s : list) f(s);
  } else if (auto h = iHashSound.find(aID); h != iHashSound.end()) {
    auto s = h->second;
    f(s);
  }
}

platform::SRef<SSound> SSoundManager::PickSound(const std::string& aID) {
  if (auto d = iListDublicate.find(aID); d != iListDublicate.end()) {
    Variants& v = d->second;
    int n = int(v.list.size());
    int k = SDK::MATH::SMath::randInt(0, n - 1);
    // Avoids the same variant twice in a row by moving to the next, wrapping at the end: with
    // three variants and last 2, a draw of 2 becomes 0. Two variants therefore alternate. The
    // initial last of -1 leaves the first draw as it is.
    if (k == v.last) k = (k + 1 == n) ? 0 : k + 1;
    v.last = k;
    return v.list[size_t(k)];
  }
  if (auto h = iHashSound.find(aID); h != iHashSound.end()) return h->second;
  return nullptr;
}

void SSoundManager::PlayTrack(const std::string& aID, int aLoop, double aPosition, bool aEffect, bool aRestart) {
  auto sound = PickSound(aID);
  if (!sound) return;
  // Stops the plays of the picked sound; other variants of the id play on.
  if (aRestart) sound->Stop(false);
  sound->Play(aPosition, aLoop, aEffect);
}

void SSoundManager::PlayClick(const std::string& aID) {
  // Held until the resume, a press would be heard late, or not at all when it closes the game.
  if (auto sound = PickSound(aID)) sound->PlayPress(!iActive);
}

void SSoundManager::PauseTrack(const std::string& aID, bool) {
  ForEachVariant(aID, [](const platform::SRef<SSound>& s) { s->Pause(); });
}

void SSoundManager::ResumeTrack(const std::string& aID, bool) {
  ForEachVariant(aID, [](const platform::SRef<SSound>& s) { s->Resume(); });
}

void SSoundManager::StopTrack(const std::string& aID, bool aEffect) {
  ForEachVariant(aID, [aEffect](const platform::SRef<SSound>& s) { s->Stop(aEffect); });
}

void SSoundManager::StopGroup(const std::string& group, bool aEffect) {
  auto list = iListSound;
  for (auto& s : list)
    if (s->_group() == group) s->Stop(aEffect, true);
}

void SSoundManager::StopAll(bool aEffect) {
  auto list = iListSound;
  for (auto& s : list) s->Stop(aEffect);
}

bool SSoundManager::isPlayingTrack(const std::string& aID) const {
  // One playing variant is enough. Paused plays and plays fading out count too, since they stay in
  // their sound's list until they end.
  bool playing = false;
  ForEachVariant(aID, [&](const platform::SRef<SSound>& s) { playing = playing || s->_playing(); });
  return playing;
}

platform::SRef<SSound> SSoundManager::GetSound(const std::string& aID) const {
  auto h = iHashSound.find(aID);
  return h == iHashSound.end() ? nullptr : h->second;
}

void SSoundManager::ApplyPause() {
  // Either reason keeps the sounds paused. If focus is lost and regained during the game's pause,
  // the result stays true and nothing resumes until Resume clears iPause as well.
  bool want = iPause || !iActive;
  if (want == iSoundsPaused) return;
  iSoundsPaused = want;
  auto list = iListSound;
  for (auto& s : list) {
    if (want) s->Pause();
    else s->Resume();
  }
}

void SSoundManager::Pause() {
  iPause = true;
  ApplyPause();
}

void SSoundManager::Resume() {
  iPause = false;
  ApplyPause();
}

void SSoundManager::Deactivate() {
  if (!iActive) return;
  iActive = false;
  ApplyPause();
}

void SSoundManager::Activate() {
  if (iActive) return;
  iActive = true;
  ApplyPause();
}

void SSoundManager::SetVolumeTrack(const std::string& aID, double aVolume) {
  ForEachVariant(aID, [aVolume](const platform::SRef<SSound>& s) { s->_volume(aVolume); });
}

void SSoundManager::SetVolumeGroup(const std::string& aGroup, double aVolume) {
  SLoger::LOG("SSoundManager.SetVolumeGroup -> " + aGroup + " = " + Num(aVolume), true);
  auto list = iListSound;
  for (auto& s : list)
    if (s->_group() == aGroup) s->_volume(aVolume);
}

void SSoundManager::SetVolumeAll(double aVolume) {
  // A sound has a single current volume, so this replaces what SetVolumeTrack or SetVolumeGroup
  // set before. Sounds registered later start at 1.
  auto list = iListSound;
  for (auto& s : list) s->_volume(aVolume);
}

}  // namespace SDK::SOUND
