// The score screen's story: build, paging, the reset popup, leaving.
#include "play/score_screen.h"

#include <string>

#include "content/catalogue.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "kit/back_key.h"
#include "kit/parent_gate.h"
#include "kit/screen_touches.h"
#include "play/design_nodes.h"
#include "play/score_store.h"
#include "shell/black_strip.h"
#include "shell/demo_class.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/screen_scene.h"

namespace act = eng::act;

namespace {

constexpr const char* kFont = "BubbleGum";
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kPageSound = "tap button.mp3";
constexpr eng::Color3B kBlue{27, 169, 204};
constexpr eng::Color3B kBrown{139, 69, 19};

// The nine cells, rank 0 … 8: three gold ones on top, then two rows of bubbles.
struct CellLayout {
    // A cell's picture file and its hand-set design positions: frame, plate, Character, rank
    // number and score. Each part is placed by its own point, so moving a cell means changing all
    // five.
    const char* frame;
    eng::Vec2 framePos, platePos, characterPos, numberPos, scorePos;
};
// The index is the rank: cell j shows entry j of the loaded table, so the order here must follow
// the table's order.
constexpr CellLayout kCells[Score_Screen::kCellCount] = {
    {"Gold.png", {134, 644}, {133, 644}, {136, 642}, {131, 713}, {132, 573}},
    {"Gold.png", {409, 646}, {407, 644}, {412, 645}, {406, 712}, {408, 573}},
    {"Gold.png", {637, 648}, {636, 644}, {639, 644}, {635, 712}, {638, 573}},
    {"ScoreBubble.png", {138, 439}, {138, 434}, {140, 435}, {136, 501}, {140, 362}},
    {"ScoreBubble.png", {409, 439}, {411, 434}, {412, 434}, {411, 501}, {412, 362}},
    {"ScoreBubble.png", {640, 439}, {641, 434}, {643, 436}, {640, 502}, {640, 362}},
    {"ScoreBubble.png", {139, 228}, {140, 224}, {141, 225}, {138, 291}, {137, 153}},
    {"ScoreBubble.png", {415, 228}, {415, 224}, {416, 223}, {415, 292}, {415, 153}},
    {"ScoreBubble.png", {645, 228}, {645, 224}, {647, 223}, {644, 291}, {647, 153}},
};

eng::Vec2 windowCenter() {
    const eng::Size win = eng::director().getWinSize();
    return {win.width / 2, win.height / 2};
}

// The Character's picture; a number from a damaged table shows as an empty entry.
std::string characterPicture(int character) {
    // Keeps the file name within Ch0.png to Ch9.png. A stored 12, for example, is logged and then
    // shown with Ch0.png.
    if (character < 0 || character > 9) {
        eng::logLine("main", "score table: Character " + std::to_string(character) + " shown as empty");
        character = 0;
    }
    return "Ch" + std::to_string(character) + ".png";
}

// A press: grow to `up` × designScaleMean, then settle at `rest` × designScaleMean, each half in
// `seconds`.
act::IntervalPtr press(double seconds, float up, float rest) {
    // Both halves scale to absolute sizes based on the mean, so the node ends at the same factor
    // in x and y whatever scale it had before. The whole press lasts twice `seconds`.
    const float mean = designScaleMean();
    return act::sequence({act::scaleTo(seconds, mean * up), act::scaleTo(seconds, mean * rest)});
}

}   // namespace

eng::ScenePtr Score_Screen::scene() { return shell::sceneWith<Score_Screen>(); }

// --- build ---------------------------------------------------------------------------------------

bool Score_Screen::init() {
    if (!Layer::init()) return false;
    touchListener_ = kit::listenForTouches(
        *this, [this](const eng::Touch& t) { return onTouchBegan(t); }, touchPoint_);

    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    demoClass::VexPromotion_HideMoreButton();
    addChild(BlackStrip::create(), kBlackStripZOrder);
    eng::audio().stopAllEffects();

    // Created early because addPopup fills it, but added to the scene only after everything else,
    // so that it draws over the siblings that share its depth.
    popup_ = eng::create<eng::Layer>();
    if (isBackground_SoundOn) {
        eng::audio().stopBackgroundMusic();
        eng::audio().playBackgroundMusic("LEVEL SCREEN.mp3", true);
        eng::audio().setBackgroundMusicVolume(0.5f);
    }
    addPopup();

    auto background = eng::Sprite::create("Setting_screen_ipadbg.png");
    background->setPosition(windowCenter());
    shell::setDesignScale(*background);
    addChild(background);

    addTitle();
    // Must run before addPageButtons and addCells: it settles category_, which the icon's file
    // name and the loaded table depend on.
    addCategoryNames();
    addPageButtons();
    addCells();
    addCornerButtons();

    addChild(popup_);
    // Scale 0 is the popup's closed state; the reset button grows it to 1 and closePopup sets it
    // back.
    popup_->setScale(0);
    // The back key is listened for only after 3 seconds, so a release before that does not leave
    // through this screen's handler.
    scheduleOnce([this](float) { EnabledKeyBack(); }, kit::kBackKeyTimer, 3.0f);
    return true;
}

void Score_Screen::addPopup() {
    auto board = eng::Sprite::create("Reset_Popup.png");
    board->setPosition(windowCenter());
    shell::setDesignScale(*board);
    popup_->addChild(board);
    popup_->addChild(play::designLabel(content::VexMultiLanguageString("Reset?"), kFont, 35, eng::kBlack, {380, 600}));

    // Both buttons share one callback, and ResetScore tells them apart by the tag set here.
    auto button = [this](const char* picture, eng::Vec2 designPos, int tag) {
        auto item = eng::MenuItem::create(picture, picture, [this](eng::MenuItem* sender) { ResetScore(sender); });
        item->setPosition(shell::designPoint(designPos.x, designPos.y));
        shell::setDesignScale(*item);
        item->setTag(tag);
        return item;
    };
    auto confirm = button("Setting_Done.png", {280, 480}, kConfirmTag);
    auto cancel = button("Setting_close.png", {480, 480}, kCancelTag);
    confirm_ = confirm;
    cancel_ = cancel;
    auto menu = eng::Menu::create({confirm, cancel});
    // With the menu at the origin, the items' design points count from the popup layer's own
    // origin, like the board and the question.
    menu->setPosition(0, 0);
    popup_->addChild(menu);
}

void Score_Screen::addTitle() {
    addChild(play::designSprite("high_score_Txt_Back.png", {386, 1012}));
    addChild(play::designLabel(content::VexMultiLanguageString("High Score "), kFont, 65, eng::kBlack, {385, 983}));
    addChild(play::designSprite("Level_Name_Back.png", {469, 851}));
    addChild(play::designLabel(content::VexMultiLanguageString("For"), kFont, 35, kBlue, {461, 882}));
}

void Score_Screen::addCategoryNames() {
    // Every Category's name is built once, hidden, at the same spot. Paging then only switches
    // which one is visible, and names_ holds Category c at index c - 1.
    for (int category = 1; category <= content::kCategoryCount; ++category) {
        const float size = content::isLetterCategory(category) ? 30 : 45;
        auto label = play::designLabel(content::VexMultiLanguageString(content::categoryName(category)), kFont, size,
                                       kBlue, {466, 834});
        label->setVisible(false);
        addChild(label);
        names_[static_cast<std::size_t>(category - 1)] = std::move(label);
    }
    // With the flag set, the shared which_Level itself is overwritten and the screen opens on
    // Category 1. Otherwise it opens on the Category which_Level holds, such as the one just
    // played.
    if (isMainScreen) which_Level = 1;
    // A Category from nowhere (a broken run) shows the first one rather than no page at all.
    category_ = content::isCategory(which_Level) ? which_Level : 1;
    categoryName(category_)->setVisible(true);
}

void Score_Screen::addPageButtons() {
    next_ = play::designSprite("ScoreNxt.png", {703, 851});
    addChild(next_);
    previous_ = play::designSprite("Scorepre.png", {234, 851});
    addChild(previous_);
    icon_ = play::designSprite("score_lvl" + std::to_string(category_) + ".png", {116, 845});
    addChild(icon_);
}

void Score_Screen::addCells() {
    for (const CellLayout& cell : kCells) addChild(play::designSprite(cell.frame, cell.framePos));

    const play::ScoreTable& table = play::loadScores(category_);
    // Plates and Characters go in after all frames and before all numbers and scores, so the texts
    // draw on top. The table must hold at least kCellCount entries.
    for (int j = 0; j < kCellCount; ++j) {
        const auto slot = static_cast<std::size_t>(j);
        addChild(play::designSprite("Score_and_Number.png", kCells[slot].platePos));
        characters_[slot] = play::designSprite(characterPicture(table[slot].character), kCells[slot].characterPos);
        addChild(characters_[slot]);
    }
    for (int j = 0; j < kCellCount; ++j) {
        const auto slot = static_cast<std::size_t>(j);
        // The number shown is the index itself, 0 to 8. It belongs to the cell, not to the entry,
        // so it is not kept for later updates.
        addChild(play::designLabel(std::to_string(j), kFont, 35, kBrown, kCells[slot].numberPos));
        scores_[slot] = play::designLabel(std::to_string(table[slot].score), kFont, 35, kBrown, kCells[slot].scorePos);
        addChild(scores_[slot]);
    }
}

void Score_Screen::addCornerButtons() {
    reset_ = play::designSprite("Reset_Score.png", {678, 968});
    addChild(reset_);
    back_ = eng::Sprite::create("Setting_back.png");
    // This is the size at which the button's press settles too, so the button returns to its
    // starting scale.
    back_->setScale(designScaleMean());
    back_->setPosition(shell::designPoint(62, 968));
    addChild(back_);
}

// --- the table -------------------------------------------------------------------------------------

void Score_Screen::changeLevelScore() {
    // Reads the table of the current category_, so set that first. The nodes made by addCells are
    // reused; only their texture and text change.
    const play::ScoreTable& table = play::loadScores(category_);
    for (int j = 0; j < kCellCount; ++j)
        showEntry(j, table[static_cast<std::size_t>(j)].character, table[static_cast<std::size_t>(j)].score);
}

void Score_Screen::showEntry(int cell, int character, int score) {
    const auto slot = static_cast<std::size_t>(cell);
    characters_[slot]->setTexture(characterPicture(character));
    scores_[slot]->setString(std::to_string(score));
}

// --- touches ---------------------------------------------------------------------------------------

bool Score_Screen::onTouchBegan(const eng::Touch& touch) {
    // Bounding boxes are in the parent's space, which for these buttons is this layer, so the
    // touch is converted before the tests.
    touchPoint_ = convertToNodeSpace(touch.getLocation());
    // Both tests are made before either page turn, and a hit on either ends the handling before
    // the corner buttons are looked at.
    const bool onNext = next_->getBoundingBox().contains(touchPoint_);
    const bool onPrevious = previous_->getBoundingBox().contains(touchPoint_);
    if (onNext) page(+1);
    if (onPrevious) page(-1);
    if (onNext || onPrevious) return true;

    if (back_->getBoundingBox().contains(touchPoint_)) {
        eng::audio().playEffect(kButtonSound);
        back_->runAction(press(0.3, 1.15f, 1.0f));
        // The press takes 2 × 0.3 = 0.6 s, so it is finished when the screen is left at 0.7 s.
        scheduleOnce([this](float) { OpenLevelScreen(); }, "OpenLevelScreen", 0.7f);
    } else if (reset_->getBoundingBox().contains(touchPoint_)) {
        eng::audio().playEffect(kButtonSound);
        reset_->runAction(press(0.3, 0.9f, 0.74f));
        // Grows to 1 and not to the design scale, because the popup's children already carry that
        // scale themselves.
        popup_->runAction(act::easeBackOut(act::scaleTo(1.0, 1.0f)));
    }
    return true;
}

void Score_Screen::page(int step) {
    eng::Sprite& button = step > 0 ? *next_ : *previous_;
    button.runAction(act::easeBackOut(press(0.15, 1.15f, 1.0f)));
    eng::audio().playEffect(kPageSound);
    // Wraps at both ends. With N Categories, back from 1 gives (0 - 1 + N) % N + 1 = N, and
    // forward from N gives (N - 1 + 1 + N) % N + 1 = 1. Without the added N, stepping back from 1
    // would take the remainder of -1, which is negative in C++.
    category_ = (category_ - 1 + step + content::kCategoryCount) % content::kCategoryCount + 1;
    showCategory();
}

void Score_Screen::showCategory() {
    // Hiding all names first means the previously shown Category need not be remembered.
    for (const eng::LabelPtr& name : names_) name->setVisible(false);
    categoryName(category_)->setVisible(true);
    icon_->setTexture("score_lvl" + std::to_string(category_) + ".png");
    changeLevelScore();
}

void Score_Screen::ResetScore(eng::Node* sender) {
    eng::audio().playEffect(kButtonSound);
    if (sender == nullptr) return;
    if (sender->getTag() == kConfirmTag) {
        // Clearing cannot be undone: a grown-up confirms it through the gate; the popup waits.
        kit::openParentGate(*this, [this] {
            play::resetScores(category_);
            // The cells are set directly to Character 0, the empty entry, and score 0, without
            // loading the table again.
            for (int j = 0; j < kCellCount; ++j) showEntry(j, 0, 0);
            closePopup();
        });
    } else if (sender->getTag() == kCancelTag) {
        closePopup();
    }
}

// Closes at once, also while it is still growing open.
void Score_Screen::closePopup() {
    // A growth still running would set the scale again on its next step and reopen the popup, so
    // it is stopped before the scale goes to 0.
    popup_->stopAllActions();
    popup_->setScale(0);
}

// --- leaving ---------------------------------------------------------------------------------------

void Score_Screen::OpenLevelScreen() {
    eng::director().replaceScene(shell::openScreen(shell::Screen::Main), eng::Transition::roundFade(1.0f));
}

void Score_Screen::EnabledKeyBack() {
    keyListener_ = std::make_shared<eng::KeyListener>();
    keyListener_->onReleased = [this](eng::KeyCode) {
        // The key path leaves at once, so sounds are cut here; the back button instead lets its
        // own sound play during the delay.
        eng::audio().stopAllEffects();
        OpenLevelScreen();
    };
    addKeyListener(keyListener_);
}
