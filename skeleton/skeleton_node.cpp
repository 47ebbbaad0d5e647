#include "skeleton/skeleton_node.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/trace.h"
#include "skeleton/animation_state.h"
#include "skeleton/atlas.h"
#include "skeleton/atlas_link.h"
#include "skeleton/json_reader.h"
#include "skeleton/pose.h"
#include "skeleton/report.h"
#include "skeleton/skeleton_draw.h"

namespace skel {

namespace {

// The file's text, or nothing (reported) when it is missing or larger than `cap`, so an
// oversized file is never read into memory.
std::optional<std::string> readCapped(const eng::FileUtils& files, const std::string& name, std::size_t cap,
                                      LoadReport& report) {
    if (!files.exists(name)) {
        report.problem("file not found");
        return std::nullopt;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(files.fullPath(name), error);
    // A failed size query does not reject the file; the read below decides and reports.
    if (!error && size > cap) {
        report.problem("larger than " + std::to_string(cap) + " bytes; not read");
        return std::nullopt;
    }
    std::optional<std::string> text = files.readText(name);
    if (!text) report.problem("cannot be read");
    return text;
}

// Skeletons read whole and without a problem, kept for the next node made of the same files: a
// screen shows a character twice (with its shadow) and the same sun several times, and is built
// again when it is revisited, and reading the JSON is most of what making a node costs. The data
// is never changed once linked, so nodes share it. A skeleton is shared only when its files
// still hold the same text (a file changed on disk is read again) and its pages have the same
// sizes; one read with any problem is read, and reported, again every time.
struct ReadSkeleton {
    std::string atlasText;
    std::string jsonText;
    float scale = 1;
    std::vector<std::pair<float, float>> pageSizes;
    std::shared_ptr<SkeletonData> data;
};

std::map<std::string, ReadSkeleton>& readSkeletons() {
    static std::map<std::string, ReadSkeleton> kept;
    return kept;
}

// The game has some twenty skeletons; a program that makes many more starts over past this.
constexpr std::size_t kMostReadSkeletons = 48;

std::vector<std::pair<float, float>> pageSizesOf(const Atlas& atlas) {
    std::vector<std::pair<float, float>> sizes;
    for (const AtlasPage& page : atlas.pages) sizes.emplace_back(page.width, page.height);
    return sizes;
}

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    // The slash is kept so a page name can be appended directly: "ui/hero.atlas" gives "ui/", and
    // a bare file name gives an empty string.
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}   // namespace

std::shared_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                                   float scale) {
    return eng::create<SkeletonNode>(jsonFile, atlasFile, scale);
}

// Starts on an empty skeleton so that pose_ and state_ are never null, even before init has loaded
// anything or when it returns early.
SkeletonNode::SkeletonNode()
    : data_(std::make_shared<SkeletonData>()),
      pose_(std::make_unique<SkeletonPose>(data_)),
      state_(std::make_unique<AnimationState>(data_)) {}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::init() { return eng::Node::init(); }

bool SkeletonNode::init(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    if (!eng::Node::init()) return false;
    jsonFile_ = jsonFile;
    eng::Engine& engine = eng::Engine::get();
    const eng::FileUtils& files = engine.files();

    // The atlas first: the pages' pixel sizes must be known before attachments are linked.
    LoadReport atlasReport(atlasFile);
    Atlas atlas;
    const std::optional<std::string> atlasText = readCapped(files, atlasFile, kMaxAtlasBytes, atlasReport);
    if (atlasText) atlas = readAtlas(*atlasText, atlasReport);
    const std::string folder = folderOf(atlasFile);
    for (AtlasPage& page : atlas.pages) {
        eng::TexturePtr texture = page.name.empty() ? nullptr : engine.textures().get(folder + page.name);
        if (texture && !(page.width > 0 && page.height > 0)) {
            page.width = static_cast<float>(texture->width);
            page.height = static_cast<float>(texture->height);
        }
        pages_.push_back(texture.get());
        textures_.push_back(std::move(texture));
    }

    LoadReport jsonReport(jsonFile);
    std::shared_ptr<SkeletonData> data;
    const std::optional<std::string> jsonText = readCapped(files, jsonFile, kMaxJsonBytes, jsonReport);
    const std::string key = files.fullPath(jsonFile) + '\n' + files.fullPath(atlasFile) + '\n' + std::to_string(scale);
    const bool clean = atlasText && jsonText && atlasReport.problems() == 0 && jsonReport.problems() == 0;
    auto& kept = readSkeletons();
    if (auto it = kept.find(key); clean && it != kept.end() && it->second.atlasText == *atlasText &&
                                  it->second.jsonText == *jsonText && it->second.scale == scale &&
                                  it->second.pageSizes == pageSizesOf(atlas)) {
        data = it->second.data;
    } else {
        if (jsonText) {
            data = readSkeletonJson(*jsonText, scale, jsonReport);
        } else {
            data = std::make_shared<SkeletonData>();
            data->finishLoading();
        }
        linkAttachments(*data, atlas, jsonReport);
        if (clean && atlasReport.problems() == 0 && jsonReport.problems() == 0) {
            if (kept.size() >= kMostReadSkeletons) kept.clear();
            kept[key] = ReadSkeleton{*atlasText, *jsonText, scale, pageSizesOf(atlas), data};
        }
    }

    data_ = data;
    pose_ = std::make_unique<SkeletonPose>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    state_->setLogName(jsonFile_);
    poseStale_ = true;

    const SkeletonMetadata& meta = data_->metadata;
    const eng::Rect box = meta.hasBounds ? eng::Rect{{meta.x, meta.y}, {meta.width, meta.height}} : setupBounds(data_);
    const float width = box.size.width > 0 ? box.size.width : 0.0f;
    const float height = box.size.height > 0 ? box.size.height : 0.0f;
    offset_ = {width > 0 ? -box.origin.x : 0.0f, height > 0 ? -box.origin.y : 0.0f};
    setContentSize({width, height});
    setAnchorPoint({width > 0 ? offset_.x / width : 0.0f, height > 0 ? offset_.y / height : 0.0f});
    // A damaged skeleton is still a node: the game goes on with what could be read.
    return true;
}

std::string SkeletonNode::dumpExtra() const {
    return " file=" + eng::trace::quoted(jsonFile_) + " anim=" + eng::trace::quoted(currentAnimation(1));
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_->setAnimation(track, name, loop)) return false;
    poseStale_ = true;
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_->addAnimation(track, name, loop, delay)) return false;
    poseStale_ = true;
    return true;
}

void SkeletonNode::clearTracks() {
    refreshPose();   // what shows now is what stays
    state_->clearTracks();
}

bool SkeletonNode::setSkin(const std::string& name) {
    const int skin = data_->findSkin(name);
    if (skin < 0) {
        logProblem(jsonFile_ + ": unknown skin '" + name + "'");
        return false;
    }
    // SkeletonPose::setSkin decides from what each slot shows, so pending animation changes must
    // reach the pose before the swap.
    refreshPose();
    pose_->setSkin(skin);
    poseStale_ = true;
    return true;
}

void SkeletonNode::setToSetupPose() {
    // This also discards rest colours set through setSlotColor. As the pose is left stale, the
    // animation state is applied over the setup values at the next refresh.
    pose_->setToSetupPose();
    pose_->updateWorldTransforms();
    poseStale_ = true;
}

std::string SkeletonNode::currentAnimation(int track) const { return std::string(state_->currentName(track)); }

bool SkeletonNode::hasAnimation(const std::string& name) const { return data_->findAnimation(name) >= 0; }

bool SkeletonNode::hasSkin(const std::string& name) const { return data_->findSkin(name) >= 0; }

std::vector<std::string> SkeletonNode::slotNames() const {
    std::vector<std::string> names;
    names.reserve(data_->slots.size());
    for (const SlotData& slot : data_->slots) names.push_back(slot.name);
    return names;
}

bool SkeletonNode::hasSlot(const std::string& name) const { return data_->findSlot(name) >= 0; }

bool SkeletonNode::setSlotColor(const std::string& slot, float r, float g, float b, float a) {
    const int index = data_->findSlot(slot);
    if (index < 0) {
        logProblem(jsonFile_ + ": unknown slot '" + slot + "'");
        return false;
    }
    // Non-finite input becomes 1, the rest is clamped: NaN gives 1, 1.7 gives 1 and -0.2 gives 0.
    auto channel = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
    refreshPose();
    pose_->setSlotColor(index, {channel(r), channel(g), channel(b), channel(a)});
    poseStale_ = true;
    return true;
}

void SkeletonNode::update(float dt) {
    state_->update(dt);
    poseStale_ = true;
    for (const FiredEvent& fired : state_->takeEvents()) {
        const EventKey& key = *fired.key;
        const EventData& event = data_->events[static_cast<std::size_t>(key.event)];
        std::string line = jsonFile_ + ": event '" + event.name + "' track=" + std::to_string(fired.track) +
                           " int=" + std::to_string(key.intValue) + " float=" + eng::trace::realf(key.floatValue);
        if (!key.stringValue.empty()) line += " string=" + eng::trace::quoted(key.stringValue);
        logProblem(line);
    }
}

void SkeletonNode::onEnter() {
    eng::Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::refreshPose() const {
    if (!poseStale_) return;
    // The state writes local values and the matrices are derived from them, so this order matters.
    // The method is const because it only catches up on changes already requested, which lets
    // pose() stay const.
    state_->apply(*pose_);
    pose_->updateWorldTransforms();
    poseStale_ = false;
}

const SkeletonPose& SkeletonNode::pose() const {
    refreshPose();
    return *pose_;
}

void SkeletonNode::draw(eng::DrawList& out, const eng::Affine& world, eng::Color4B color) {
    refreshPose();
    // Skeleton space → node space is a translation by offset_; fold it into the node's matrix.
    eng::Affine m = world;
    // Only the translation changes, with the offset passing through the node's rotation and scale:
    // at scale 2, an offset of 50 and tx 300 give 400.
    m.tx = world.a * offset_.x + world.c * offset_.y + world.tx;
    m.ty = world.b * offset_.x + world.d * offset_.y + world.ty;
    appendQuads(*pose_, pages_, m, color, out);
}

}   // namespace skel
