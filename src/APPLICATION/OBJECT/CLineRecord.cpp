/*
 * Lays out one record as three doubled texts, cutting the name's tail before it is drawn. AddText
 * and ShownName are static and need no line object.
 */
#include "APPLICATION/OBJECT/CLineRecord.h"

#include "CGlobal.h"
#include "SDK/GAME/SProfile.h"
#include "SDK/TEXT/STextField.h"
#include "platform/text/Utf8.h"

namespace APPLICATION::OBJECT {

using SDK::TEXT::STextField;

std::string CLineRecord::ShownName(const std::string& aName) {
  // Counts code points, not bytes, so a cut cannot split a multi-byte letter. "Annaxyz" becomes
  // "Anna", while a name of exactly 3 is returned whole.
  auto codes = platform::text::DecodeUtf8(aName);
  const size_t cut = SDK::GAME::SProfile::LENGTH_UNIQUE;
  if (codes.size() <= cut) return aName;
  codes.resize(codes.size() - cut);
  return platform::text::EncodeUtf8(codes);
}

void CLineRecord::AddText(SDK::CORE::SSprite& aTo, const std::string& aText, int aSize, int aAlign, double aBox,
                          double aX, double aY) {
  for (auto [color, d] : {std::pair{CGlobal::COLOR_TEXT, 0.0}, std::pair{CGlobal::COLOR_GLOW, -1.0}}) {
    auto t = platform::Create<STextField>(std::nullopt, aSize, color, aAlign, aBox);
    t->_bold(true);
    t->_text(aText);
    t->_x(aX + d);
    t->_y(aY + d);
    aTo.addChild(t);
    aTo.AddDispose(t);
  }
}

void CLineRecord::Construct() {
  SSprite::Construct();
  AddText(*this, std::to_string(iRank), TEXT_SIZE, STextField::ALIGN_CENTER, 30, 0, 0);
  AddText(*this, ShownName(iName), TEXT_SIZE, STextField::ALIGN_LEFT, 300, 35, 0);
  // Right-aligned in a box from x 377 to 477, so scores of different lengths end on the same edge.
  AddText(*this, std::to_string(iScore), TEXT_SIZE, STextField::ALIGN_RIGHT, 100, 377, 0);
}

}  // namespace APPLICATION::OBJECT
