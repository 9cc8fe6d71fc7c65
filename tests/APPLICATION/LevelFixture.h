#pragma once
// Small levels written inline, built for a chosen screen.
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "APPLICATION/DATA/CInfoLevel.h"
#include "CGlobal.h"
#include "SDK/DEBUG/SLoger.h"

namespace fixture {

inline std::shared_ptr<const APPLICATION::DATA::CInfoLevel> Level(
    const std::string& xml, bool extend = true,
    const APPLICATION::DATA::CScreen& screen = APPLICATION::DATA::CScreen::ForWindow(800, 600)) {
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return nullptr;
  return std::make_shared<APPLICATION::DATA::CInfoLevel>(doc.document_element(), extend, screen);
}

// A straight line in level units from (x1, y1) to (x2, y2).
inline std::string Line(double x1, double y1, double x2, double y2, const std::string& attrs = "",
                        const std::string& inner = "") {
  auto pt = [](double x, double y) { return std::to_string(x) + "," + std::to_string(y); };
  return "<line " + attrs + "><curve p1=\"" + pt(x1, y1) + "\" p2=\"" + pt(x1 + (x2 - x1) / 3, y1 + (y2 - y1) / 3) +
         "\" p3=\"" + pt(x1 + 2 * (x2 - x1) / 3, y1 + 2 * (y2 - y1) / 3) + "\" p4=\"" + pt(x2, y2) + "\"/>" + inner +
         "</line>";
}

// Silences the log for a test and restores the difficulty afterwards.
struct Quiet {
  Quiet() { SDK::DEBUG::SLoger::SetSinkForTests([](auto&&...) {}); }
  ~Quiet() {
    SDK::DEBUG::SLoger::SetSinkForTests(nullptr);
    CGlobal::ResetForTests();
  }
};

}  // namespace fixture
