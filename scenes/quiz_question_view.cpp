/*
 * Builds one quiz question as a holder with two carousel pages, question and answers, under a
 * shared header. The page builders fill in two objects as they go: QuestionUI collects the answer
 * buttons and the correct one, and the Swipe learns which buttons lead forward and back. The
 * buttons made here get only a click sound from this code; what a press does is left to those two
 * objects. The caller receives the QuestionUI as the result and the Swipe through the out
 * parameter.
 */
#include "scenes/quiz_question_view.h"

#include <algorithm>
#include <cctype>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound_manager_struct.h"
#include "games/poster_route/question_ui.h"
#include "games/poster_route/quiz_question.h"
#include "scenes/account_screen_kit.h"
#include "scenes/carousel_kit.h"
#include "scenes/style.h"
#include "scenes/ui_kit.h"
#include "shell/swipe.h"

namespace scenes {

namespace {

constexpr float kInner = style::kPanelWidth - 2 * style::kPanelPadding;
constexpr float kPanelHeight = 1320;
// The carousel sits between the title bar and the dots; its pages span the safe area.
constexpr float kCarouselTop = account_kit::kTitleBarHeight + 24;
// Height kept free under the carousel; the page dots, raised by kDotsBottom, sit in this strip.
constexpr float kCarouselBottom = 96;
constexpr float kDotsBottom = 40;

void click_sound(engine::Button& button) {
  button.add_listener([] { Tavrix::SoundManagerStruct::PlaySound("Button"); });
}

// Headings are upper case throughout; the hosts' names are plain ASCII.
std::string upper(std::string text) {
  // toupper is undefined for negative values, hence the unsigned char. It works byte by byte, so
  // in the default locale an accented UTF-8 letter would stay in lower case.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The panel of a page, with the header both pages share: the poster's number in the host's
// colour, who asks, and where in the route the question is.
engine::SceneObject& make_page_panel(engine::RectTransform& page, const QuizAsker& asker) {
  // Poster 3 with routeIndex 2 of 5 reads "PÔSTER 3  •  PERGUNTA 2 DE 5". The index is printed as
  // it comes, so the caller has to count from one.
  engine::RectTransform& panel =
      make_panel(page.object(), "Panel", {style::kPanelWidth, kPanelHeight});
  make_badge(panel.object(), "Badge", std::to_string(asker.poster), asker.color, {0.5f, 1.0f},
             {0, -style::kPanelPadding}, style::kIconButtonSize);
  account_kit::make_text(panel.object(), "Title", "PERGUNTA DE " + upper(asker.host), 208,
                         {kInner, 64}, style::kBodySize, true, asker.color);
  account_kit::make_text(
      panel.object(), "Where",
      "PÔSTER " + std::to_string(asker.poster) + "  •  PERGUNTA " +
          std::to_string(asker.routeIndex) + " DE " + std::to_string(asker.questionsInRoute),
      280, {kInner, 48}, style::kCaptionSize, false, style::kInkOnSurface.with_alpha(0.6f));
  return panel.object();
}

void make_question_page(engine::RectTransform& page, const QuizAsker& asker,
                        const QuizQuestion& text, shell::Swipe& swipe) {
  engine::SceneObject& panel = make_page_panel(page, asker);
  engine::Label& question =
      account_kit::make_text(panel, "Question", text.question, 352, {kInner, 408}, style::kBodySize,
                             false, style::kInkOnSurface);
  // Centred between the header and the tip, so that a short question leaves no hole.
  question.v_align = engine::VerticalAlign::Middle;
  // A question without a tip gets no box at all; the question text keeps its area, which ends at
  // 352 + 408 = 760, just above the box's top at 784.
  if (!text.tip.empty()) {
    engine::RectTransform& box = account_kit::make_row(panel, "Tip", 784, {kInner, 280});
    add_image(box.object(), asker.color.with_alpha(0.14f), 32).catches_touches = false;
    engine::RectTransform& title =
        make_rect(box.object(), "Title", {0.5f, 1.0f}, {0, -24}, {kInner - 64, 48});
    engine::Label& heading =
        add_label(title.object(), "DICA", style::kCaptionSize, true, style::kInkOnSurface);
    heading.h_align = engine::HorizontalAlign::Left;
    // The tip's text runs from 80 to 256 inside the 280 high box, leaving the same 24 below it as
    // above its heading.
    engine::RectTransform& body =
        make_rect(box.object(), "Text", {0.5f, 1.0f}, {0, -80}, {kInner - 64, 176});
    engine::Label& tip =
        add_label(body.object(), text.tip, style::kCaptionSize, false, style::kInkOnSurface);
    tip.h_align = engine::HorizontalAlign::Left;
    tip.v_align = engine::VerticalAlign::Top;
    tip.auto_size = true;
  }
  engine::Button& next = make_primary_button(panel, "AnswersButton", "VER RESPOSTAS", {0.5f, 0.0f},
                                             {0, style::kPanelPadding}, kInner);
  click_sound(next);
  // Registers the button as the carousel's way forward; no listener here turns the page.
  swipe.nextButton = &next;
}

void make_answers_page(engine::RectTransform& page, const QuizAsker& asker,
                       const QuizQuestion& text, QuestionUI& question, shell::Swipe& swipe) {
  engine::SceneObject& panel = make_page_panel(page, asker);
  engine::Label& reminder =
      account_kit::make_text(panel, "Question", text.question, 360, {kInner, 200},
                             style::kCaptionSize, false, style::kInkOnSurface.with_alpha(0.75f));
  reminder.v_align = engine::VerticalAlign::Top;
  // Each answer lies 176 below the one before: three answers start at 592, 768 and 944. Names
  // count from one, so index 0 becomes "Answer1".
  for (std::size_t a = 0; a < text.answers.size(); ++a) {
    engine::Button& answer =
        account_kit::make_secondary_button(panel, "Answer" + std::to_string(a + 1), text.answers[a],
                                           592 + static_cast<float>(a) * 176, kInner, true);
    click_sound(answer);
    // Pushed in the order of text.answers, so a button's position in the list is also its answer's
    // index.
    question.answerButtons.push_back(&answer);
    // text.correct counts from zero: 1 marks the button named "Answer2". A value outside the list
    // matches no button, and correctButton is then not set here.
    if (static_cast<int>(a) == text.correct) question.correctButton = &answer;
  }
  // The link is 96 high, so this top puts its lower edge one panel padding above the bottom of the
  // panel.
  engine::Button& back = account_kit::make_link(
      panel, "QuestionButton", "‹  REVER A PERGUNTA E A DICA",
      kPanelHeight - style::kPanelPadding - 96, {kInner, 96}, style::kPrimary, style::kCaptionSize);
  click_sound(back);
  swipe.previousButton = &back;
}

}  // namespace

QuestionUI& make_quiz_question(engine::SceneObject& quiz, const QuizAsker& asker,
                               const QuizQuestion& text, shell::Swipe*& carousel) {
  // The name joins host and routeIndex, which keeps the holders apart as long as no pair occurs
  // twice in the quiz.
  engine::RectTransform& holder =
      make_stretched(quiz, asker.host + "-" + std::to_string(asker.routeIndex));
  auto& question = holder.object().add_component<QuestionUI>();
  // The whole holder is the tip group, so it takes in both pages and the dots, not just the tip's
  // box.
  question.tipGroup = &holder.object();

  // The page count of 2, given here and again to the dots, matches the two add_page calls below;
  // change them together.
  carousel_kit::Carousel pages = carousel_kit::make_carousel(holder.object(), "Carousel", 2);
  // Offsets from a view stretched over the holder. The width grows by one safe margin on each
  // side; the height loses the top and bottom strips.
  pages.view->size_delta = {2 * style::kSafeMargin, -(kCarouselTop + kCarouselBottom)};
  // The strips differ in height, so the view is moved by half the difference. With a top of 200
  // and a bottom of 96 it would lose 296 and move down by 52, leaving exactly 200 above and 96
  // below.
  pages.view->anchored_position = {0, (kCarouselBottom - kCarouselTop) / 2};
  make_question_page(carousel_kit::add_page(pages, "Question"), asker, text, *pages.swipe);
  // Needs the QuestionUI made above, since the answer buttons are stored in it while the page is
  // built.
  make_answers_page(carousel_kit::add_page(pages, "Answers"), asker, text, question, *pages.swipe);
  carousel_kit::make_page_dots(holder.object(), *pages.swipe, {0, kDotsBottom}, 2);
  carousel = pages.swipe;
  return question;
}

}  // namespace scenes
