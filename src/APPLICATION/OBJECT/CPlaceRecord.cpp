/*
 * Stacks two centred texts in boxes 110 wide, the score 22 units below the name, using
 * CLineRecord's cutting and doubled drawing.
 */
#include "APPLICATION/OBJECT/CPlaceRecord.h"

#include "APPLICATION/OBJECT/CLineRecord.h"
#include "SDK/TEXT/STextField.h"

namespace APPLICATION::OBJECT {

using SDK::TEXT::STextField;

void CPlaceRecord::Construct() {
  SSprite::Construct();
  CLineRecord::AddText(*this, CLineRecord::ShownName(iName), NAME_SIZE, STextField::ALIGN_CENTER, 110, 0, 0);
  CLineRecord::AddText(*this, std::to_string(iScore), SCORE_SIZE, STextField::ALIGN_CENTER, 110, 0, 22);
}

}  // namespace APPLICATION::OBJECT
