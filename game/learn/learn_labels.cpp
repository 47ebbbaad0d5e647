/*
 * Creates the cloud's labels once and afterwards only rewrites their strings as the walk moves on.
 * A label that could not be made stays null, so hiding, writing and clearing each test for it.
 * Letters fill all three labels; other Categories write the name alone.
 */
#include "learn/learn_labels.h"

#include "content/catalogue.h"
#include "shell/metrics.h"

namespace learn {

namespace {

constexpr const char* kCloudFont = "Aharoni";

void setText(eng::Label* label, std::string_view text) {
    if (label != nullptr) label->setString(content::VexMultiLanguageString(text));
}

}   // namespace

eng::LabelPtr addCloudLabel(eng::Node& cloud, float fontSize, eng::Color3B color, float xDivisor, float yDivisor) {
    eng::TextStyle style;
    style.font = kCloudFont;
    style.size = fontSize;
    auto label = eng::create<eng::Label>(std::string(), style);
    if (!label) return nullptr;
    const eng::Size size = cloud.getContentSize();
    // The divisors are fractions of the cloud's size: on a cloud of 380 by 300, 3.8 and 1.5 give
    // the point (100, 200).
    label->setPosition(size.width / xDivisor, size.height / yDivisor);
    shell::setDesignScale(*label);
    label->setColor(color);
    cloud.addChild(label);
    return label;
}

void LearnLabels::addTo(eng::Node& cloud, bool letters) {
    letter_ = addCloudLabel(cloud, 40, kLabelRed, 3.8f, 1.5f);
    isFor_ = addCloudLabel(cloud, 40, eng::kBlack, 1.8f, 1.5f);
    name_ = addCloudLabel(cloud, 30, kLabelRed, 2, letters ? 2.3f : 2);
    if (!letters) {
        for (eng::Label* hidden : {letter_.get(), isFor_.get()})
            if (hidden != nullptr) hidden->setVisible(false);
    }
}

void LearnLabels::write(const ItemSequence& sequence) {
    const int category = sequence.category();
    if (sequence.isLetters()) {
        // Letters are walked in catalogue order, so the position is itself the shown Item.
        const int letter = sequence.itemPosition();
        setText(letter_.get(), content::letterText(category, letter));
        setText(name_.get(), content::letterWord(category, letter));
        setText(isFor_.get(), "is for");
        return;
    }
    setText(name_.get(), content::itemName(category, sequence.shownItem(), content::NameList::Learn));
}

void LearnLabels::clear() {
    for (eng::Label* label : {letter_.get(), name_.get(), isFor_.get()})
        if (label != nullptr) label->setString({});
}

}   // namespace learn
