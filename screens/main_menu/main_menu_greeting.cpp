/*
 * Rebuilds the greeting from the stored user's name at start and on every update, and writes it to
 * the label only when the text differs.
 */
#include "screens/main_menu/main_menu_greeting.h"

#include "api/account/user_data.h"
#include "engine/ui/label.h"
#include "foundation/data_controller.h"

namespace screens {

std::string MainMenuGreeting::GreetingFor(const std::string& name) {
  if (name.empty()) return "Olá!";
  return "Olá, " + name + "!";
}

void MainMenuGreeting::Refresh() {
  if (!label) return;
  std::string text = GreetingFor(Tavrix::DataController::Get<API::UserData>().name);
  if (label->text() != text) label->set_text(std::move(text));
}

}  // namespace screens
