#pragma once
// A loaded asset library: a zip archive with library.xml (one `entry` per member: id, kind
// bitmap | drawing | sound, file) and its members. Members are found by id; drawings are
// parsed when the library opens and rasterised on request by the bitmap library over it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/DISPLAY/SVectorArt.h"
#include "platform/Bitmap.h"
#include "platform/Object.h"

namespace SDK::LOADER {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

class SAssetLibrary : public platform::Object {
  S_CLASS(SAssetLibrary, platform::Object, "SDK.LOADER")

 public:
  enum class Kind { Bitmap, Drawing, Sound };
  struct Member {
    std::string id;
    Kind kind = Kind::Bitmap;
    std::string file;
    Bytes bytes;                                      // the member file as stored
    platform::SRef<platform::Bitmap> bitmap;          // bitmaps, decoded
    std::shared_ptr<SDK::DISPLAY::SVectorArt> drawing;  // drawings, parsed
  };

  // Limits checked before anything is allocated from an archive's own numbers.
  static constexpr size_t MAX_MEMBERS = 4096;
  static constexpr uint64_t MAX_MEMBER_BYTES = 64ull << 20;
  static constexpr uint64_t MAX_TOTAL_BYTES = 512ull << 20;
  // Pixels the bitmap members of one library may decode to, together (128 MB of bitmaps).
  static constexpr uint64_t MAX_PIXELS = 32ull << 20;

  // Null, with the reason in `error`, when the bytes are not a complete library: not a zip,
  // truncated, no or malformed library.xml, an unsafe member name, a listed member missing,
  // a member that does not decode. Entries that name the same file share its decoded
  // picture; a bitmap entry that would take the library past `aPixelBudget` is left out with
  // an error logged, and the rest of the library loads.
  static platform::SRef<SAssetLibrary> FromZip(const Bytes& data, std::string* error = nullptr,
                                               uint64_t aPixelBudget = MAX_PIXELS);
  // A single picture, as a library of one bitmap member named by its file.
  static platform::SRef<SAssetLibrary> FromPicture(const platform::SRef<platform::Bitmap>& pic,
                                                   const std::string& name = "picture");

  const Member* Find(const std::string& id) const;
  const std::vector<std::shared_ptr<Member>>& members() const { return iMembers; }

  // True for a relative member or file name without "..", a leading "/", a backslash or a
  // drive or scheme colon.
  static bool IsSafeName(const std::string& name);

 private:
  std::vector<std::shared_ptr<Member>> iMembers;
  std::map<std::string, size_t> iIndex;
};

}  // namespace SDK::LOADER
