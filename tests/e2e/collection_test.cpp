#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/log_capture.h"
#include "engine/media/load_texture.h"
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
  auto script = GameSession::LoadScript("app/sessions/collection.session");
  ASSERT_TRUE(script);
  ASSERT_TRUE(game.Play(*script, "collection"));

  const auto pictures = game.harness->data_dir() / "Pictures";
  const auto pack = pictures / "Morvain Stickers" / "rota_do_cafe_posteres";
  EXPECT_EQ(engine::StickerPackRules::check_folder(pack), std::nullopt);
  EXPECT_EQ(engine::zip_entries(pack / "rota_do_cafe_posteres.zip").size(), 20u);
  const auto print = engine::load_texture(pictures / "Morvain Wallpapers" / "print_11.jpg");
  ASSERT_TRUE(print);
  EXPECT_EQ(print->width, 1080);
  EXPECT_EQ(print->height, 1920);
  EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
}

}  // namespace
