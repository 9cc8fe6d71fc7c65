#pragma once
// How a CResult travels in a window's parameter list, whose values hold runtime objects and
// not plain records: the game screen opens the result window with one parameter made by
// Make(), and the result window reads it back with From(aParams).
#include <cstddef>
#include <optional>

#include "APPLICATION/DATA/CResult.h"
#include "platform/Object.h"

namespace APPLICATION::DATA {

class QResultParam : public platform::Object {
  S_CLASS(QResultParam, platform::Object, "APPLICATION.DATA")

 public:
  explicit QResultParam(const CResult& aResult) : iResult(aResult) {}

  static platform::SValue Make(const CResult& aResult) {
    return platform::SRef<platform::Object>(platform::Create<QResultParam>(aResult));
  }
  // The result at `aIndex` of the list; none when that parameter is not one.
  static std::optional<CResult> From(const platform::SParams& aParams, std::size_t aIndex = 0) {
    if (aIndex >= aParams.size()) return std::nullopt;
    const auto* obj = std::get_if<platform::SRef<platform::Object>>(&aParams[aIndex]);
    const auto* rec = obj ? dynamic_cast<const QResultParam*>(obj->get()) : nullptr;
    if (!rec) return std::nullopt;
    return rec->iResult;
  }

  CResult iResult;
};

}  // namespace APPLICATION::DATA
