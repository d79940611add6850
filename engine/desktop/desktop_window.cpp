/*
 * Shows rendered frames in an SDL window and turns SDL events into calls on Input. open builds the
 * window and renderer in stages, and a failure at any stage releases what was already made. After
 * that the caller alternates pump and present. They share the surface size: present records it
 * from each frame, and pump uses it to map mouse positions onto the surface, starting from 1080 by
 * 1920 before the first frame.
 */
#include "engine/desktop/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/ui/input.h"

namespace engine {

namespace {

// The keys a text field or the form around it reacts to.
std::optional<Key> editing_key(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_TAB:
      // SDL reports the same key code with or without Shift, so the modifier alone tells the two
      // directions apart.
      return (key.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
    default:
      return std::nullopt;
  }
}

}  // namespace

struct DesktopWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_w = 0;
  int texture_h = 0;
  int surface_w = 1080;
  int surface_h = 1920;
  bool video_started = false;

  // Releases in reverse order of creation: the texture belongs to the renderer and the renderer to
  // the window. The null checks let this run on a half-built Impl when open returns early.
  ~Impl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (video_started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::string DesktopWindow::no_display_message(const std::string& reason) {
  return "No display is available (" + reason +
         "). Run headless with --headless, and add --screenshots DIR to keep the frames as PNG "
         "files.";
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const DesktopWindowOptions& options,
                                                   std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = no_display_message(SDL_GetError());
    return nullptr;
  }
  // Set only after the subsystem started, so the destructor's quit call matches a successful init.
  impl->video_started = true;
  // With no display SDL falls back to drivers that draw nowhere; a window there would look
  // like a hung game. Only someone who asked for such a driver gets one.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    error = no_display_message("only the " + name + " video driver is available");
    return nullptr;
  }
  int w = options.width, h = options.height;
  // If either size is missing, both are replaced. A usable height of 1080 gives h = 918 and w =
  // 918 * 9 / 16 = 516 in integer arithmetic.
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, 1080, 1920};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 1024};
    h = std::max(480, static_cast<int>(usable.h * 0.85f));
    w = h * 9 / 16;
  }
  // SDL reads this hint when a texture is created, so it must be set before present makes one. The
  // value "1" selects linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  impl->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    error = no_display_message(SDL_GetError());
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 270, 480);
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
  // Falls back to software drawing when no renderer with vsync can be made.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    error = no_display_message(std::string("no renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  // Turns on the SDL_TEXTINPUT events that pump forwards; typed characters arrive that way and not
  // as key presses.
  SDL_StartTextInput();
  return std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(impl)));
}

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The body runs before impl_ is destroyed, so text input stops while the video subsystem is still
// up.
DesktopWindow::~DesktopWindow() {
  SDL_StopTextInput();
}

// Uses the window size, the units of SDL mouse events, and not the renderer's pixel size, which
// can be larger on a high-DPI display.
Letterbox DesktopWindow::letterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return Letterbox::fit(w, h, impl_->surface_w, impl_->surface_h);
}

bool DesktopWindow::pump(Input& input) {
  const Letterbox box = letterbox();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A press on the bars is dropped, while moves and releases are passed on clamped to the
        // surface, so a drag that leaves it still gets its release.
        if (!box.contains(e.button.x, e.button.y)) break;
        if (e.button.button == SDL_BUTTON_LEFT)
          input.push_pointer_down(box.window_to_surface(e.button.x, e.button.y));
        else if (e.button.button == SDL_BUTTON_RIGHT)
          input.push_secondary_down(box.window_to_surface(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        input.push_pointer_move(box.window_to_surface(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          input.push_pointer_up(box.window_to_surface(e.button.x, e.button.y));
        else if (e.button.button == SDL_BUTTON_RIGHT)
          input.push_secondary_up(box.window_to_surface(e.button.x, e.button.y));
        break;
      case SDL_MOUSEWHEEL: {
        // The pointer position is polled separately to tell the input where the scroll happened. A
        // flipped wheel has its sign reversed to give one direction convention.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const float steps = static_cast<float>(
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        if (steps != 0) input.push_wheel(box.window_to_surface(mx, my), steps);
        break;
      }
      case SDL_TEXTINPUT:
        input.push_text(e.text.text);
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
          // Holding the key counts as one back action, whereas the editing keys below do repeat.
          if (!e.key.repeat) input.push_back();
        } else if (auto key = editing_key(e.key.keysym)) {
          input.push_key(*key);
        } else if ((ctrl && k == SDLK_v) ||
                   (k == SDLK_INSERT && (e.key.keysym.mod & KMOD_SHIFT) != 0)) {
          // SDL allocates the clipboard text, and the caller must release it with SDL_free.
          if (char* text = SDL_GetClipboardText()) {
            input.push_paste(text);
            SDL_free(text);
          }
        }
        break;
      }
      default:
        break;
    }
  }
  return !closed_;
}

void DesktopWindow::present(const PixelView& frame) {
  if (!frame.data || frame.width <= 0 || frame.height <= 0) return;
  // Recorded before drawing so that later mouse positions map onto this frame's size.
  impl_->surface_w = frame.width;
  impl_->surface_h = frame.height;
  // The texture is reused until the frame size changes. If creation fails the pointer stays null,
  // so the next call tries again.
  if (!impl_->texture || impl_->texture_w != frame.width || impl_->texture_h != frame.height) {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32,
                                       SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    if (!impl_->texture) {
      log::error(std::string("window texture could not be made: ") + SDL_GetError());
      return;
    }
    impl_->texture_w = frame.width;
    impl_->texture_h = frame.height;
  }
  SDL_UpdateTexture(impl_->texture, nullptr, frame.data, frame.pitch);
  // Drawing works in output pixels: a 540 by 960 window may have a 1080 by 1920 output, giving
  // scale 1 here but 0.5 in letterbox().
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &ow, &oh);
  const Letterbox box = Letterbox::fit(ow, oh, frame.width, frame.height);
  SDL_Rect dst{static_cast<int>(box.offset_x), static_cast<int>(box.offset_y),
               static_cast<int>(frame.width * box.scale),
               static_cast<int>(frame.height * box.scale)};
  // Clearing to black each frame paints the bars, which the copy does not cover.
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, &dst);
  SDL_RenderPresent(impl_->renderer);
}

}  // namespace engine
