#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/script_runner.h"
#include "app/session_script.h"
#include "engine/log/log_capture.h"
#include "engine/plugins/sticker_pack_rules.h"
#include "engine/plugins/zip_archive.h"
#include "tests/e2e/game_session.h"

namespace {

// The README's collection session: unlocks, the two collection screens opened from the menu,
// a sticker pack exported and a print saved, all through the real game and its server.
TEST(CollectionTest, TheReadmeCollectionSessionExportsAPackAndSavesAPrint) {
  engine::log::LogCapture logs;
  GameSession game;
  ASSERT_TRUE(game.server);
  const char* source = std::getenv("GAME_SOURCE_ROOT");
  std::ifstream in(std::filesystem::path(source ? source : ".") /
                   "app/sessions/collection.session");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = app::SessionScript::Parse(text.str(), &error);
  ASSERT_TRUE(script) << error;
  app::ScriptRunner runner(*game.harness, *game.driver, game.screenshots / "collection",
                           game.server->outbox());
  ASSERT_TRUE(runner.Run(*script));

  const auto pictures = game.harness->data_dir() / "Pictures";
  const auto pack = pictures / "Morvain Stickers" / "rota_do_cafe_posteres";
  EXPECT_EQ(engine::StickerPackRules::check_folder(pack), std::nullopt);
  EXPECT_EQ(engine::zip_entries(pack / "rota_do_cafe_posteres.zip").size(), 20u);

  std::ifstream jpeg(pictures / "Morvain Wallpapers" / "print_11.jpg", std::ios::binary);
  std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(jpeg), {});
  tjhandle h = tjInitDecompress();
  int w = 0, hgt = 0, sub = 0, space = 0;
  EXPECT_EQ(tjDecompressHeader3(h, bytes.data(), bytes.size(), &w, &hgt, &sub, &space), 0);
  tjDestroy(h);
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(hgt, 1920);
  EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
}

}  // namespace
