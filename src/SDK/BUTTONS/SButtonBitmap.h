/*
 * Ties button states to pictures and captions by index: a state number picks a slot in iListImage
 * and in iListText. The faces come with the constructor, while captions and a scaled hit area are
 * added by InitTextField and ScaleHitArea when wanted.
 */
#pragma once
// A button with a look: one face per state, optional caption fields per state and an
// optional invisible hit area larger than the faces.
#include <optional>
#include <string>
#include <vector>

#include "SDK/BUTTONS/SButton.h"
#include "SDK/TEXT/STextField.h"

namespace SDK::BUTTONS {

class SButtonBitmap : public SButton {
  S_CLASS(SButtonBitmap, SButton, "SDK.BUTTONS")
 public:
  using Face = platform::SRef<platform::gpu::DisplayObject>;

  explicit SButtonBitmap(std::vector<Face> aListImage, Callback aFuncPress = nullptr, Callback aFuncDown = nullptr,
                         Callback aFuncUp = nullptr, Callback aFuncOut = nullptr, Callback aFuncOver = nullptr);

  // The factors apply to the size of face 0, not to the previous hit area, so repeated calls do
  // not add up.
  void ScaleHitArea(double aScaleX, double aScaleY);
  void InitTextField(const std::vector<std::string>& listFont = {}, const std::vector<int>& listSize = {},
                     const std::vector<uint32_t>& listColor = {}, const std::vector<double>& listDx = {},
                     const std::vector<double>& listDy = {}, int aAlign = TEXT::STextField::ALIGN_CENTER,
                     double aAutoSize = 0, const std::vector<bool>& listBold = {});
  void _caption(const std::string& v) override;
  void RefreshView() override;
  const std::vector<platform::SRef<TEXT::STextField>>& textFields() const { return iListText; }
  const std::vector<Face>& faces() const { return iListImage; }
  const platform::SRef<CORE::SSprite>& hitArea() const { return iHitArea; }

 protected:
  void Construct() override;
  void setState(int aState) override;

  // One entry per face once InitTextField has run; neighbouring entries may point to the same
  // field.
  std::vector<platform::SRef<TEXT::STextField>> iListText;
  std::vector<Face> iListImage;

 private:
  void Show(int aState, bool aVisible);

  // Null until ScaleHitArea has made one.
  platform::SRef<CORE::SSprite> iHitArea;
};

}  // namespace SDK::BUTTONS
