// Cold start of the headless game up to its first drawn splash frame, as `game --headless
// --server URL` makes it (platform services on a fresh data folder, silent audio, the runtime,
// the game's scene catalogue and boot, the renderer, the splash scene built, one frame run and
// drawn), next to a bare SDL software renderer start that draws one line of text onto a surface
// of the same size. Starting the local account server (a child process) is left out: a player
// who names a server does not pay for it. The splash's pictures and fonts are made by the first
// frame that shows them, a few frames into the fade-in; the run checks, untimed, that they do.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_timing.h"

#include "app/game_boot.h"
#include "bench/support/bench_line.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/render/font_cache.h"
#include "engine/render/ui_renderer.h"
#include "engine/testing/frame_checks.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::median;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Returns the milliseconds to the first drawn frame (black: the splash fades in from an opaque
// overlay), or a negative value when the splash and its logo are still not drawn a second
// later, outside the timing (the measurement would then be of a broken start).
double game_start(const std::filesystem::path& data_dir) {
  std::filesystem::remove_all(data_dir);
  std::filesystem::create_directories(data_dir);
  auto t0 = Clock::now();
  engine::PlatformConfig config;
  config.data_dir = data_dir;
  config.asset_roots = {std::filesystem::path(GAME_SOURCE_DIR) / "assets",
                        std::filesystem::path(GAME_BINARY_DIR) / "assets"};
  engine::AudioSystemConfig silent;
  silent.backend = engine::AudioBackendKind::Silent;
  auto audio = std::make_unique<engine::AudioSystem>(silent);
  auto platform = std::make_unique<engine::Platform>(config);
  auto runtime = std::make_unique<engine::Runtime>();
  app::game_boot::Install(*runtime, "http://127.0.0.1:9");
  engine::RendererOptions options;
  options.width = platform->screen().width();
  options.height = platform->screen().height();
  auto renderer = std::make_unique<engine::UiRenderer>(options);
  app::game_boot::LoadFirstScene(*runtime);
  runtime->step(1.0 / 60.0);
  renderer->draw_frame();
  double elapsed = ms_since(t0);
  bool splash =
      runtime->scenes().active_scene() && runtime->scenes().active_scene()->name() == "Splash";
  for (int i = 0; i < 60; ++i) runtime->step(1.0 / 60.0);
  renderer->draw_frame();
  // The deferred decode must have been done by the frames that show the logo (asking for the
  // pixels here would decode them itself).
  engine::SceneObject* logo =
      runtime->scenes().find_object("Splash:SplashCanvas/SafeArea/Content/Logo");
  const engine::Image* logoImage = logo ? logo->get_component<engine::Image>() : nullptr;
  const bool logoDrawn =
      logoImage && logoImage->texture.decoded() && logoImage->texture.get() != nullptr;
  bool blank = !splash || engine::testing::is_blank(renderer->pixels()) || !logoDrawn;
  renderer.reset();
  runtime.reset();
  platform.reset();
  audio.reset();
  app::game_boot::ForgetProcessState();
  return blank ? -1 : elapsed;
}

double bare_sdl_start(int width, int height) {
  auto t0 = Clock::now();
  SDL_Init(0);
  TTF_Init();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawColor(renderer, 0x1B, 0x15, 0x30, 0xFF);
  SDL_RenderClear(renderer);
  TTF_Font* font = TTF_OpenFont(engine::FontCache::kBoldPath, 72);
  if (font) {
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Rota do Café", SDL_Color{255, 255, 255, 255});
    if (text) {
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
      SDL_Rect where{(width - text->w) / 2, height / 2, text->w, text->h};
      SDL_RenderCopy(renderer, texture, nullptr, &where);
      SDL_RenderPresent(renderer);
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
  }
  double elapsed = ms_since(t0);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  TTF_Quit();
  SDL_Quit();
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  auto data_dir = engine::testing::make_temp_dir("bench-startup");
  std::vector<double> game, bare;
  int width = 1080, height = 1920;
  for (int i = 0; i < runs; ++i) {
    double g = game_start(data_dir);
    if (g < 0) {
      std::fprintf(stderr,
                   "the splash came out blank or without its logo; is the build's art there?\n");
      return 1;
    }
    game.push_back(g);
    bare.push_back(bare_sdl_start(width, height));
  }
  std::filesystem::remove_all(data_dir);
  double g = median(game), b = median(bare);
  bench::print_line("startup_first_splash_frame", g, b, "ms", bench::Target::ratio("<=", 1.5));
  return 0;
}
