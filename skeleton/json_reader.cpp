/*
 * Turns skeleton JSON text into SkeletonData, reporting bad input and skipping or defaulting the
 * item at fault instead of failing the load. The text is first parsed into a tree that survives
 * truncation, and a Reader then walks the tree. It reads bones, slots, constraints, events, skins
 * and animations in that order, because later sections name items of earlier ones and are stored
 * with their indices. Linked meshes are settled between skins and animations. Lengths are
 * multiplied by the load scale as they are read, and the key times met on the way give an
 * animation its duration.
 */
#include "skeleton/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/trace.h"

namespace skel {

namespace {

using json = nlohmann::json;

// Builds the document from parser events with an explicit stack (no recursion), refuses
// nesting past kMaxJsonDepth and, on a syntax error, keeps what was built before it. The item
// that was open at the second level (one bone, one slot, one skin, one animation) is incomplete
// then and is removed, so only whole items survive a truncation.
class PartialDocument : public nlohmann::json_sax<json> {
public:
    // The tree is built in the caller's root, so what was read before an error is still there
    // after the parser stops.
    explicit PartialDocument(json& root) : root_(root) {}

    bool null() override { return place(json(nullptr)); }
    bool boolean(bool v) override { return place(json(v)); }
    bool number_integer(number_integer_t v) override { return place(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return place(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return place(json(v)); }
    bool string(string_t& v) override { return place(json(std::move(v))); }
    // JSON text has no binary values, but the parser interface demands this handler.
    bool binary(binary_t&) override { return place(json(nullptr)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    // A key arrives before its value and is held until insert uses it. Keys inside a nested
    // container overwrite it, which is why open keeps its own copy in placedUnder_.
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // Returning false stops the parser. The open containers stay on the stack, and dropIncomplete
    // needs them there to find the unfinished item.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        errorAt_ = position;
        return false;
    }

    std::size_t errorAt() const { return errorAt_; }
    bool tooDeep() const { return tooDeep_; }

    // After a failed parse: drops the incomplete item open at the third level.
    void dropIncomplete() {
        // With the root, a section and an item open there are three containers. With fewer, the
        // break lies between items or in a flat section, and what was read is kept.
        if (stack_.size() < 3) return;
        // In a file cut off inside its third bone, stack_[1] is the bones array and its last
        // element is the unfinished bone. In an object such as the animations, the item is erased
        // by the key it was opened under.
        json& owner = *stack_[1];
        if (owner.is_array() && !owner.empty()) owner.erase(owner.size() - 1);
        else if (owner.is_object()) owner.erase(placedUnder_[2]);
    }

private:
    bool place(json&& v) {
        insert(std::move(v));
        return true;
    }

    // Stores a value in the innermost open container, or as the root when none is open, and
    // returns its address in the tree so that open can push a new container on the stack.
    json* insert(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        json& slot = top[key_];
        // A key repeated in one object replaces the earlier value.
        slot = std::move(v);
        return &slot;
    }

    bool open(json&& container) {
        // Checked before inserting, so a container past the limit does not enter the tree. The
        // flag lets the caller tell this stop from a syntax error, since both make the parser
        // return false.
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            tooDeep_ = true;
            return false;
        }
        const bool inObject = !stack_.empty() && stack_.back()->is_object();
        // One entry is pushed per open container, empty for the root or an array element, so the
        // indices of placedUnder_ and stack_ match.
        placedUnder_.push_back(inObject ? key_ : std::string());
        stack_.push_back(insert(std::move(container)));
        return true;
    }

    bool close() {
        if (!stack_.empty()) {
            stack_.pop_back();
            placedUnder_.pop_back();
        }
        return true;
    }

    json& root_;
    // Open containers, outermost first. Pointers stay valid: only the innermost container grows.
    std::vector<json*> stack_;
    std::vector<std::string> placedUnder_;   // the key each open container sits under
    std::string key_;
    std::size_t errorAt_ = 0;
    bool tooDeep_ = false;
};

std::string quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '\'';
    quoted += s;
    quoted += '\'';
    return quoted;
}

// A JSON number as a float; false when it does not fit one (converting it would be undefined).
bool asFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Tested as a double, before the narrowing. The output is written only on success, so a
    // caller's preset value survives a failure.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads the digits up to the first other character: "4.1.20" gives 4. Empty text, or text that
// does not start with a number, gives -1, which readCurveTimeline takes as an unknown version.
int majorVersion(const std::string& version) {
    int major = 0;
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), major);
    return ec == std::errc() && end != version.data() ? major : -1;
}

// Two hex digits per channel, with alpha optional: "ff8000" gives red 1, green 128/255, blue 0 and
// leaves alpha at its preset 1.
std::optional<Color4f> parseHexColor(const std::string& text) {
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        // Both digits must be used up, so a pair such as "f " is refused instead of being read as
        // one digit.
        if (ec != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color4f{channels[0], channels[1], channels[2], channels[3]};
}

// The curve given on a key, before it is turned into control points for its segment.
struct KeyCurve {
    // Normalised holds four fractions of the segment, shared by the timeline's values. Absolute
    // holds cx1, cy1, cx2, cy2 for each value in turn, in the units of the file.
    enum class Kind { Linear, Stepped, Normalised, Absolute } kind = Kind::Linear;
    float c[4 * CurveTimeline::kMaxValues] = {};
};

// Keys wait in this form because a curve can be placed only when the next key is known, and the
// next key is known only after sorting.
struct RawKey {
    float time = 0;
    float values[CurveTimeline::kMaxValues] = {};
    KeyCurve curve;
    const json* source = nullptr;   // the key's object, for what the curve does not carry
};

// A linked mesh waiting for its parent's geometry.
struct PendingLink {
    // Index into the skeleton's attachments of the entry that is still without geometry.
    int attachment = -1;
    // Unknown while the attachment is being read; readSkin fills in the skin, slot and key once it
    // has stored the attachment.
    int skin = -1, slot = -1;
    std::uint64_t key = 0;   // its place in the skin
    std::string parentKey, parentSkin, where;
    // When set, the mesh follows the timelines of its parent instead of having its own.
    bool timelines = true;
};

// Limits on what one file may ask for, so a small file cannot claim a vast amount of memory.
constexpr int kMaxMeshVertices = 65535;   // indices of the draw list's triangles are 16-bit
constexpr int kMaxInfluences = 64;        // bones weighing on one vertex
constexpr int kMaxSequenceFrames = 1000;
// A deform key is expanded to the full length of its attachment even if the file lists a single
// number, so the expanded count is limited rather than the file's. The limit is 8,388,608 floats,
// or 32 MiB at four bytes each.
constexpr std::size_t kMaxDeformNumbers = 8u << 20;   // every deform key of a file, expanded

// Walks the parsed tree and fills the skeleton. Items refer to each other by index, with -1 for
// "not found", and the helpers below turn names into those indices through maps filled as the
// items are read.
class Reader {
public:
    Reader(SkeletonData& data, float scale, LoadReport& report) : data_(data), scale_(scale), report_(report) {}

    void read(const json& root) {
        if (!root.is_object()) {
            report_.problem("the top level is not an object");
            return;
        }
        // Unknown fields are reported but do not stop the item that holds them from being read.
        unknownFields(
            root, {"skeleton", "bones", "slots", "skins", "animations", "ik", "transform", "path", "physics", "events"},
            "the top level");
        if (const json* meta = member(root, "skeleton", json::value_t::object, "the top level")) readMetadata(*meta);
        if (const json* bones = member(root, "bones", json::value_t::array, "the top level")) readBones(*bones);
        if (const json* slots = member(root, "slots", json::value_t::array, "the top level")) readSlots(*slots);
        // Constraints name bones and slots, and skins name constraints, so this has to stay
        // between the slots and the skins.
        readConstraints(root);
        if (const json* events = member(root, "events", json::value_t::object, "the top level")) readEvents(*events);
        auto skins = root.find("skins");
        if (skins != root.end()) readSkins(*skins);
        // A parent mesh may sit in a later skin, so links wait until the skins are read. Deform
        // keys need the vertices a linked mesh takes over, so it must also happen before the
        // animations.
        resolveLinkedMeshes();
        // Slots are read before skins, so whether a setup attachment exists can be checked only
        // now. The slot keeps its placeholder; the problem is only reported.
        for (std::size_t s = 0; s < data_.slots.size(); ++s) {
            const int placeholder = data_.slots[s].setupPlaceholder;
            if (placeholder >= 0 && !anySkinHas(static_cast<int>(s), placeholder)) {
                report_.problem("slot " + quote(data_.slots[s].name) + ": setup attachment " +
                                quote(data_.placeholderNames[placeholder]) + " is in no skin");
            }
        }
        if (const json* animations = member(root, "animations", json::value_t::object, "the top level")) {
            readAnimations(*animations);
        }
    }

private:
    // --- typed fields ---------------------------------------------------------------------------

    void unknownFields(const json& object, std::initializer_list<std::string_view> known, const std::string& where) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(known.begin(), known.end(), std::string_view(it.key())) == known.end()) {
                report_.problem(where + ": unknown field " + quote(it.key()));
            }
        }
    }

    // The member `key` when present with the expected type; null (with a line when present with
    // another type) otherwise.
    const json* member(const json& object, const char* key, json::value_t type, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        // Compares exact types, which suits objects and arrays. JSON numbers come in three types
        // here, so number() tests is_number instead.
        if (it->type() != type) {
            report_.problem(where + ": field " + quote(key) + " has the wrong type");
            return nullptr;
        }
        return &*it;
    }

    // An absent field gives the fallback silently, while one of the wrong type or out of float
    // range gives the same fallback with a report. Callers cannot tell the cases apart.
    float number(const json& object, const char* key, float fallback, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) {
            report_.problem(where + ": field " + quote(key) + " should be a number");
            return fallback;
        }
        float v = 0;
        if (!asFloat(*it, v)) {
            report_.problem(where + ": field " + quote(key) + " is out of range");
            return fallback;
        }
        return v;
    }

    // Returns nothing both for an absent field and for one of the wrong type. Callers to whom the
    // difference matters look at the field themselves, as readBones does for the parent.
    std::optional<std::string> text(const json& object, const char* key, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return std::nullopt;
        if (!it->is_string()) {
            report_.problem(where + ": field " + quote(key) + " should be a string");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // Falls back to a default Color4f when the field is absent or cannot be read, and only the
    // second is reported.
    Color4f color(const json& object, const char* key, const std::string& where) {
        const std::optional<std::string> hex = text(object, key, where);
        if (!hex) return {};
        const std::optional<Color4f> c = parseHexColor(*hex);
        if (!c) {
            report_.problem(where + ": field " + quote(key) + " is not a colour (RRGGBBAA): " + quote(*hex));
            return {};
        }
        return *c;
    }

    // --- skeleton, bones, slots -----------------------------------------------------------------

    // The name of entry #i of an array of bones, slots or skins; nothing (reported) when the
    // entry is not an object, has no name, or repeats a name already in `known`.
    std::optional<std::string> itemName(const json& item, const char* kind, std::size_t i,
                                        const std::unordered_map<std::string, int>* known) {
        const std::string index = std::string(kind) + " #" + std::to_string(i);
        if (!item.is_object()) {
            report_.problem(index + " is not an object; skipped");
            return std::nullopt;
        }
        std::optional<std::string> name = text(item, "name", index);
        if (!name) {
            report_.problem(index + " has no name; skipped");
        } else if (known && known->count(*name) > 0) {
            report_.problem(std::string(kind) + " " + quote(*name) + " is defined twice; the second is skipped");
            name.reset();
        }
        return name;
    }


    void readMetadata(const json& meta) {
        const std::string where = "skeleton";
        unknownFields(meta, {"spine", "hash", "x", "y", "width", "height", "fps", "images", "audio", "referenceScale"},
                      where);
        SkeletonMetadata& m = data_.metadata;
        // Kept as text. Its major number later decides how readCurveTimeline takes a curve of four
        // numbers.
        m.version = text(meta, "spine", where).value_or("");
        m.x = number(meta, "x", 0, where) * scale_;
        m.y = number(meta, "y", 0, where) * scale_;
        m.width = number(meta, "width", 0, where) * scale_;
        m.height = number(meta, "height", 0, where) * scale_;
        // The position must be present because 0 is a valid coordinate; a missing width or height
        // reads as 0 and fails the size test.
        m.hasBounds = meta.contains("x") && meta.contains("y") && m.width > 0 && m.height > 0;
        m.fps = number(meta, "fps", 30, where);
        m.loadScale = scale_;
    }

    // Reads bones in file order and accepts only parents already read, so a parent's index is
    // smaller than its child's.
    void readBones(const json& bones) {
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const json& b = bones[i];
            const std::optional<std::string> name = itemName(b, "bone", i, &boneIds_);
            if (!name) continue;
            const std::string where = "bone " + quote(*name);
            unknownFields(b,
                          {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "shearX", "shearY",
                           "transform", "inherit", "skin", "color", "icon", "visible"},
                          where);
            BoneData bone;
            bone.name = *name;
            if (const std::optional<std::string> parent = text(b, "parent", where)) {
                // Only bones already kept are in the map. A skipped bone therefore takes its
                // descendants with it: with "arm" skipped, "hand" finds no parent and is skipped
                // too.
                bone.parent = findBone(*parent);
                if (bone.parent < 0) {
                    report_.problem(where + ": parent " + quote(*parent) + " is not an earlier bone; skipped");
                    continue;
                }
            } else if (b.contains("parent") && !b["parent"].is_null()) {
                continue;   // wrong type, already reported: placing it at the root would misdraw it
            }
            // The load scale applies to lengths and positions; angles and scale factors have no
            // length in them and stay as given.
            bone.length = number(b, "length", 0, where) * scale_;
            bone.x = number(b, "x", 0, where) * scale_;
            bone.y = number(b, "y", 0, where) * scale_;
            bone.rotation = number(b, "rotation", 0, where);
            bone.scaleX = number(b, "scaleX", 1, where);
            bone.scaleY = number(b, "scaleY", 1, where);
            bone.shearX = number(b, "shearX", 0, where);
            bone.shearY = number(b, "shearY", 0, where);
            // The mode can stand under either of two field names. With both present, "inherit" is
            // used and "transform" is ignored.
            const char* inheritKey = b.contains("inherit") ? "inherit" : "transform";
            if (const std::optional<std::string> mode = text(b, inheritKey, where)) {
                if (*mode == "onlyTranslation") {
                    bone.inherit = Inherit::OnlyTranslation;
                } else if (*mode != "normal") {
                    report_.problem(where + ": inherit mode " + quote(*mode) + " is not supported; drawn as normal");
                }
            }
            // The index is the size before the push, and the name is copied into the map before
            // the bone is moved from.
            boneIds_.emplace(bone.name, static_cast<int>(data_.bones.size()));
            data_.bones.push_back(std::move(bone));
        }
    }

    void readSlots(const json& slots) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const json& s = slots[i];
            const std::optional<std::string> name = itemName(s, "slot", i, &slotIds_);
            if (!name) continue;
            const std::string where = "slot " + quote(*name);
            unknownFields(s, {"name", "bone", "color", "dark", "attachment", "blend", "visible"}, where);
            SlotData slot;
            slot.name = *name;
            const std::optional<std::string> bone = text(s, "bone", where);
            // A bone field that is absent, not a string or unknown gives -1 in each case, and the
            // slot is skipped because it has nothing to follow.
            slot.bone = bone ? findBone(*bone) : -1;
            if (slot.bone < 0) {
                report_.problem(where + ": bone " + quote(bone.value_or("")) + " is unknown; skipped");
                continue;
            }
            slot.color = color(s, "color", where);
            if (s.contains("dark")) report_.problem(where + ": two-colour tinting is not supported; ignored");
            // An explicit null means the same as leaving the field out: the slot has no setup
            // attachment, and no report is due.
            if (s.contains("attachment") && !s["attachment"].is_null()) {
                if (const std::optional<std::string> attachment = text(s, "attachment", where)) {
                    // Placeholder names become numbers shared by slots, skins and timelines, so
                    // matching them later compares integers instead of strings.
                    slot.setupPlaceholder = data_.internPlaceholder(*attachment);
                }
            }
            if (const std::optional<std::string> blend = text(s, "blend", where)) {
                if (*blend == "additive") slot.blend = eng::BlendMode::Additive;
                else if (*blend == "multiply") slot.blend = eng::BlendMode::Multiply;
                else if (*blend == "screen") slot.blend = eng::BlendMode::Screen;
                else if (*blend != "normal") report_.problem(where + ": unknown blend mode " + quote(*blend));
            }
            // Registered only after the checks above, so a skipped slot leaves no name behind, and
            // a later slot of the same name can still be read.
            slotIds_.emplace(slot.name, static_cast<int>(data_.slots.size()));
            data_.slots.push_back(std::move(slot));
        }
    }

    // --- skins ------------------------------------------------------------------------------------

    bool anySkinHas(int slot, int placeholder) const { return skinned_.count(Skin::key(slot, placeholder)) > 0; }

    // Accepts two layouts: an object that maps skin names to their slots, and an array of skin
    // objects with the slots under "attachments". Only the array form can carry lists of
    // constraints.
    void readSkins(const json& skins) {
        if (skins.is_object()) {
            for (auto it = skins.begin(); it != skins.end(); ++it) {
                const std::string where = "skin " + quote(it.key());
                if (!it->is_object()) {
                    report_.problem(where + " is not an object; skipped");
                    continue;
                }
                readSkin(it.key(), *it, where);
            }
        } else if (skins.is_array()) {
            for (std::size_t i = 0; i < skins.size(); ++i) {
                const json& s = skins[i];
                const std::optional<std::string> name = itemName(s, "skin", i, nullptr);
                if (!name) continue;
                const std::string where = "skin " + quote(*name);
                unknownFields(s, {"name", "attachments", "bones", "ik", "transform", "path", "physics", "color"},
                              where);
                // Stands in for absent attachments, so a skin that only switches constraints on is
                // still registered under its name.
                static const json kEmpty = json::object();
                const json* attachments = member(s, "attachments", json::value_t::object, where);
                // The constraints go to the last skin in the list, so they may be read only when
                // readSkin has really added one. For a repeated name they would land on the wrong
                // skin.
                if (readSkin(*name, attachments ? *attachments : kEmpty, where)) readSkinConstraints(s, where);
            }
        } else {
            report_.problem("the top level: field 'skins' has the wrong type");
        }
    }

    // Reads one skin, keyed by slot and then by placeholder. A bad slot or attachment is left out
    // and the rest of the skin is kept; false is returned only for a repeated name.
    bool readSkin(const std::string& name, const json& bySlot, const std::string& where) {
        if (!skinNames_.insert(name).second) {
            report_.problem(where + " is defined twice; the second is skipped");
            return false;
        }
        // The skin is pushed at the end, so this is the index it will get. Pending links store it
        // before the skin is in the list.
        const int skinIndex = static_cast<int>(data_.skins.size());
        Skin skin;
        skin.name = name;
        skinIds_.emplace(name, skinIndex);
        for (auto slotIt = bySlot.begin(); slotIt != bySlot.end(); ++slotIt) {
            const int slot = findSlot(slotIt.key());
            const std::string slotWhere = where + " slot " + quote(slotIt.key());
            if (slot < 0) {
                report_.problem(slotWhere + ": unknown slot; skipped");
                continue;
            }
            if (!slotIt->is_object()) {
                report_.problem(slotWhere + " is not an object; skipped");
                continue;
            }
            for (auto it = slotIt->begin(); it != slotIt->end(); ++it) {
                const std::string attachmentWhere = slotWhere + " attachment " + quote(it.key());
                const int attachment = readAttachment(it.key(), *it, attachmentWhere);
                if (attachment >= 0) {
                    // Slot and placeholder together form the key, so the same placeholder name may
                    // be used in several slots of one skin.
                    const std::uint64_t key = Skin::key(slot, data_.internPlaceholder(it.key()));
                    skin.attachments[key] = attachment;
                    skinned_.insert(key);
                    // readAttachment puts a new link at the end of the list, so comparing with the
                    // last link shows whether the attachment just read is a linked mesh. If so,
                    // the link learns where it sits in the skin.
                    if (!pendingLinks_.empty() && pendingLinks_.back().attachment == attachment) {
                        pendingLinks_.back().skin = skinIndex;
                        pendingLinks_.back().slot = slot;
                        pendingLinks_.back().key = key;
                    }
                }
            }
        }
        data_.skins.push_back(std::move(skin));
        return true;
    }

    // The skin-bound constraints a skin (the one just read) switches on.
    void readSkinConstraints(const json& s, const std::string& where) {
        Skin& skin = data_.skins.back();
        const struct {
            const char* key;
            ConstraintKind kind;
        } kinds[] = {
            {"ik", ConstraintKind::Ik}, {"transform", ConstraintKind::Transform}, {"path", ConstraintKind::Path}};
        for (const auto& k : kinds) {
            const json* names = member(s, k.key, json::value_t::array, where);
            if (!names) continue;
            for (const json& n : *names) {
                // An entry that is not a string and a name without a constraint both give -1.
                // Either loses only its own entry, not the rest of the list.
                const int index = n.is_string() ? constraintIndex(k.kind, n.get<std::string>()) : -1;
                if (index < 0) {
                    report_.problem(where + ": " + k.key + " lists an unknown constraint; ignored");
                    continue;
                }
                skin.constraints.push_back({k.kind, index});
            }
        }
    }

    // The index of the new attachment, or -1 when it is skipped.
    int readAttachment(const std::string& placeholder, const json& a, const std::string& where) {
        if (!a.is_object()) {
            report_.problem(where + " is not an object; skipped");
            return -1;
        }
        const std::string type = text(a, "type", where).value_or("region");
        Attachment r;
        std::optional<PendingLink> link;
        // The names fall back in a chain, from path to name to placeholder. An entry "head" with
        // neither field uses "head" for both; one with the name "face/a" and no path looks for the
        // region "face/a".
        r.name = text(a, "name", where).value_or(placeholder);
        r.regionName = text(a, "path", where).value_or(r.name);
        r.color = color(a, "color", where);
        if (type == "region") {
            unknownFields(a,
                          {"type", "name", "path", "x", "y", "scaleX", "scaleY", "rotation", "width", "height", "color",
                           "sequence"},
                          where);
            r.x = number(a, "x", 0, where) * scale_;
            r.y = number(a, "y", 0, where) * scale_;
            r.scaleX = number(a, "scaleX", 1, where);
            r.scaleY = number(a, "scaleY", 1, where);
            r.rotation = number(a, "rotation", 0, where);
            r.width = number(a, "width", 0, where) * scale_;
            r.height = number(a, "height", 0, where) * scale_;
        } else if (type == "mesh") {
            unknownFields(a,
                          {"type", "name", "path", "uvs", "triangles", "vertices", "hull", "edges", "width", "height",
                           "color", "sequence"},
                          where);
            r.kind = AttachmentKind::Mesh;
            if (!readMesh(a, r, where)) return -1;
        } else if (type == "linkedmesh") {
            unknownFields(a,
                          {"type", "name", "path", "parent", "skin", "timelines", "deform", "width", "height", "color",
                           "sequence"},
                          where);
            r.kind = AttachmentKind::Mesh;
            const std::optional<std::string> parent = text(a, "parent", where);
            // The kind is already Mesh but there is no geometry yet; without a parent to take it
            // from, the attachment could not be drawn.
            if (!parent) {
                report_.problem(where + ": a linked mesh without a parent; skipped");
                return -1;
            }
            link.emplace();
            link->parentKey = *parent;
            // A link that gives no skin looks for its parent in the skin named "default".
            link->parentSkin = text(a, "skin", where).value_or("default");
            // The flag can stand under either of two names. With neither present it is true, and
            // the mesh follows its parent's timelines.
            link->timelines = flag(a, a.contains("timelines") ? "timelines" : "deform", true, where);
            link->where = where;
        } else if (type == "path") {
            unknownFields(a, {"type", "name", "closed", "constantSpeed", "vertexCount", "vertices", "lengths", "color"},
                          where);
            r.kind = AttachmentKind::Path;
            r.closed = flag(a, "closed", false, where);
            const int count = integer(a, "vertexCount", 0, 0, kMaxMeshVertices, where);
            // Three vertices belong to a knot, and a curve needs two knots, hence at least 6
            // vertices. buildPolyline depends on this grouping.
            if (count < 6 || count % 3 != 0) {
                report_.problem(where + ": a path needs a vertex count that is a multiple of 3, at least 6; skipped");
                return -1;
            }
            if (!readVertices(a, count, r.vertices, where)) return -1;
        } else if (type == "clipping" || type == "boundingbox" || type == "point") {
            // Inserting succeeds only the first time a type is met, so a file with hundreds of
            // clipping attachments gets one line for them.
            if (skippedKinds_.insert(type).second) {
                report_.problem(where + ": " + quote(type) +
                                " attachments are not used by this runtime; every one is skipped");
            }
            return -1;
        } else {
            report_.problem(where + ": " + quote(type) + " attachments are not supported; skipped");
            return -1;
        }
        if (const json* sequence = member(a, "sequence", json::value_t::object, where)) {
            // A sequence on a path, or one that cannot be read, drops the whole attachment, since
            // its frames could not be chosen.
            if (r.kind == AttachmentKind::Path || !readSequence(*sequence, r.sequence, where)) return -1;
        }
        // An attachment starts as the source of its own timelines. finishLink may later point a
        // linked mesh at its parent's source instead.
        r.timelineSource = static_cast<int>(data_.attachments.size());
        if (link) {
            // Recorded after the last return of -1, so each pending link names an attachment that
            // is really in the list.
            link->attachment = r.timelineSource;
            pendingLinks_.push_back(std::move(*link));
        }
        data_.attachments.push_back(std::move(r));
        return static_cast<int>(data_.attachments.size()) - 1;
    }

    // A JSON array of numbers that fit floats; false (reported) otherwise.
    bool floats(const json& array, std::vector<float>& out, const std::string& where, const char* field) {
        // Callers reuse one vector for several fields. After a failure it may hold the numbers
        // read so far, so the result must be checked before the vector is used.
        out.clear();
        if (!array.is_array()) {
            report_.problem(where + ": field " + quote(field) + " should be an array of numbers");
            return false;
        }
        out.reserve(array.size());
        for (const json& v : array) {
            float f = 0;
            if (!asFloat(v, f)) {
                report_.problem(where + ": field " + quote(field) + " holds something other than numbers");
                return false;
            }
            out.push_back(f);
        }
        return true;
    }

    // A whole number in [lo, hi] from a float the file gave; false when it is not one.
    static bool wholeIn(float v, int lo, int hi, int& out) {
        // The comparison is negated so that NaN is refused too. The range test comes before the
        // cast, because converting a float that does not fit an int is undefined.
        if (!(v >= static_cast<float>(lo) && v <= static_cast<float>(hi)) || std::floor(v) != v) return false;
        out = static_cast<int>(v);
        return true;
    }

    // Values pass through a float and must be whole and in range: with limits 0 to 9, both 2.5 and
    // 12 are reported and replaced by the fallback. The fallback itself is not checked, and
    // readSequence uses a 0 below its minimum to notice a missing count.
    int integer(const json& object, const char* key, int fallback, int lo, int hi, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        float v = 0;
        int out = 0;
        if (!asFloat(*it, v) || !wholeIn(v, lo, hi, out)) {
            report_.problem(where + ": field " + quote(key) + " should be a whole number from " + std::to_string(lo) +
                            " to " + std::to_string(hi));
            return fallback;
        }
        return out;
    }

    // Only true and false are taken; a 0 or 1 is reported and gives the fallback.
    bool flag(const json& object, const char* key, bool fallback, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) {
            report_.problem(where + ": field " + quote(key) + " should be true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    // Reads the uvs first, because they give the vertex count that the triangle indices and the
    // vertices are checked against. False means that the whole attachment is to be skipped.
    bool readMesh(const json& a, Attachment& m, const std::string& where) {
        std::vector<float> numbers;
        auto uvs = a.find("uvs");
        if (uvs == a.end() || !floats(*uvs, m.uvs, where, "uvs")) {
            report_.problem(where + ": a mesh without uvs; skipped");
            return false;
        }
        // Two uv numbers make a vertex, so 8 numbers mean 4 vertices and triangle indices from 0
        // to 3.
        const std::size_t n = m.uvs.size() / 2;
        if (m.uvs.size() % 2 != 0 || n < 3 || n > static_cast<std::size_t>(kMaxMeshVertices)) {
            report_.problem(where + ": " + std::to_string(m.uvs.size()) + " uv numbers are not 3 to " +
                            std::to_string(kMaxMeshVertices) + " vertices; skipped");
            return false;
        }
        auto triangles = a.find("triangles");
        if (triangles == a.end() || !floats(*triangles, numbers, where, "triangles") || numbers.empty() ||
            numbers.size() % 3 != 0) {
            report_.problem(where + ": a mesh needs triangles, three vertex indices each; skipped");
            return false;
        }
        m.triangles.reserve(numbers.size());
        for (const float index : numbers) {
            int i = 0;
            // An index past the last vertex would make later code read outside the vertex arrays,
            // so one bad index rejects the mesh.
            if (!wholeIn(index, 0, static_cast<int>(n) - 1, i)) {
                report_.problem(where + ": triangle index " + eng::trace::realf(index) + " is not one of its " +
                                std::to_string(n) + " vertices; skipped");
                return false;
            }
            // Fits 16 bits, because the vertex count is at most 65535 and the index is below it.
            m.triangles.push_back(static_cast<std::uint16_t>(i));
        }
        if (!readVertices(a, static_cast<int>(n), m.vertices, where)) return false;
        // A hull that does not fit is reported and read as 0; the mesh itself is kept.
        m.hull = integer(a, "hull", 0, 0, static_cast<int>(n), where);
        return true;
    }

    // `vertices` of a mesh or path with `count` vertices, plain or weighted.
    bool readVertices(const json& a, int count, VertexData& out, const std::string& where) {
        std::vector<float> numbers;
        auto it = a.find("vertices");
        if (it == a.end() || !floats(*it, numbers, where, "vertices")) {
            report_.problem(where + ": no vertices; skipped");
            return false;
        }
        out.vertexCount = count;
        if (numbers.size() == 2 * static_cast<std::size_t>(count)) {
            // Plain vertices are only x and y, so the load scale applies to each number.
            for (float& v : numbers) v *= scale_;
            out.positions = std::move(numbers);
            return true;
        }
        if (numbers.size() < 2 * static_cast<std::size_t>(count)) {
            report_.problem(where + ": " + std::to_string(numbers.size()) + " vertex numbers are too few for " +
                            std::to_string(count) + " vertices; skipped");
            return false;
        }
        // A weighted vertex is an influence count followed by a bone index, x, y and weight for
        // each influence. In 2, 0, 10, 5, 0.7, 3, 4, 2, 0.3 the vertex follows bone 0 with weight
        // 0.7 and bone 3 with weight 0.3, and takes 9 numbers.
        std::size_t at = 0;
        const int boneCount = static_cast<int>(data_.bones.size());
        for (int v = 0; v < count; ++v) {
            int influences = 0;
            if (at >= numbers.size() || !wholeIn(numbers[at], 1, kMaxInfluences, influences)) {
                report_.problem(where + ": weighted vertex " + std::to_string(v) +
                                " has no influence count from 1 to " + std::to_string(kMaxInfluences) + "; skipped");
                return false;
            }
            ++at;
            // The position is at most the size here, so the unsigned subtraction cannot wrap.
            // Checking the whole vertex at once lets the loop below index without further tests.
            if (numbers.size() - at < 4 * static_cast<std::size_t>(influences)) {
                report_.problem(where + ": weighted vertex " + std::to_string(v) + " runs past the end; skipped");
                return false;
            }
            out.influenceCounts.push_back(influences);
            for (int k = 0; k < influences; ++k, at += 4) {
                int bone = 0;
                if (!wholeIn(numbers[at], 0, boneCount - 1, bone)) {
                    report_.problem(where + ": weighted vertex " + std::to_string(v) + " names bone " +
                                    eng::trace::realf(numbers[at]) + ", which does not exist; skipped");
                    return false;
                }
                out.influenceBones.push_back(bone);
                // Each influence has its own x and y, which are lengths and are scaled; the weight
                // is a share and is not.
                out.influences.insert(out.influences.end(),
                                      {numbers[at + 1] * scale_, numbers[at + 2] * scale_, numbers[at + 3]});
            }
        }
        // Numbers left over mean that the counts were misread somewhere, so none of the vertices
        // can be relied on.
        if (at != numbers.size()) {
            report_.problem(where + ": " + std::to_string(numbers.size() - at) +
                            " vertex numbers are left over after the weighted vertices; skipped");
            return false;
        }
        return true;
    }

    // A sequence without a usable count makes the attachment fail, while its other fields fall
    // back to defaults.
    bool readSequence(const json& q, Sequence& out, const std::string& where) {
        const std::string at = where + " sequence";
        unknownFields(q, {"count", "start", "digits", "setup"}, at);
        // The fallback of 0 lies below the smallest allowed count, so an absent count and a bad
        // one both reach the test below.
        out.count = integer(q, "count", 0, 0, kMaxSequenceFrames, at);
        if (out.count < 1) {
            report_.problem(at + ": needs a count from 1 to " + std::to_string(kMaxSequenceFrames) + "; skipped");
            return false;
        }
        out.start = integer(q, "start", 1, 0, 1 << 24, at);
        out.digits = integer(q, "digits", 0, 0, 9, at);
        // The setup frame is an index into the sequence, so its upper limit needs the count read
        // above.
        out.setup = integer(q, "setup", 0, 0, out.count - 1, at);
        return true;
    }

    // Linked meshes take their parent's geometry once every skin is read (the parent may be in a
    // later skin, or be a linked mesh itself). One whose parent is missing, is no mesh, or names
    // it back through a ring of linked meshes is dropped from its skin. Each link is settled once,
    // parents first, so a long chain costs no more than its length.
    void resolveLinkedMeshes() {
        // Maps an attachment to its pending link, or to -1 when its geometry is already there. It
        // makes the step from a mesh to its parent's link a single lookup.
        std::vector<int> pendingOf(data_.attachments.size(), -1);
        for (std::size_t i = 0; i < pendingLinks_.size(); ++i)
            pendingOf[static_cast<std::size_t>(pendingLinks_[i].attachment)] = static_cast<int>(i);
        // New links have not been looked at, visiting ones wait on the stack for their parent, and
        // done ones are settled for good, whether they got geometry or were dropped.
        enum : char { kNew, kVisiting, kDone };
        std::vector<char> state(pendingLinks_.size(), kNew);
        // An explicit stack instead of recursion, so the length of a chain in the file cannot use
        // up the call stack.
        std::vector<std::size_t> stack;
        for (std::size_t first = 0; first < pendingLinks_.size(); ++first) {
            stack.assign(1, first);
            while (!stack.empty()) {
                const std::size_t j = stack.back();
                // A link already settled as the parent of an earlier one is met again by the outer
                // loop, and one that names itself is on the stack twice.
                if (state[j] == kDone) {
                    stack.pop_back();
                    continue;
                }
                // Looked up again when a link returns to the top of the stack: its parent may have
                // been dropped from the skin meanwhile, and the link must then be dropped too.
                const int parent = linkParent(pendingLinks_[j]);
                const int waiting = parent >= 0 ? pendingOf[static_cast<std::size_t>(parent)] : -1;
                // The parent has no geometry yet, so this link stays on the stack and the parent
                // goes first. For C linked to B linked to A, starting at C, the order of settling
                // is A, B, C.
                if (waiting >= 0 && state[static_cast<std::size_t>(waiting)] == kNew) {
                    state[j] = kVisiting;
                    stack.push_back(static_cast<std::size_t>(waiting));
                    continue;
                }
                // A parent still being visited is waiting for this very link. With A and B naming
                // each other, B finds A visiting and is dropped; A then finds B gone and is
                // dropped as well.
                const bool ring = waiting >= 0 && state[static_cast<std::size_t>(waiting)] == kVisiting;
                finishLink(pendingLinks_[j], ring ? -1 : parent);
                state[j] = kDone;
                stack.pop_back();
            }
        }
    }

    // Finds the parent in the same slot as the link, in the skin the link names. It returns -1
    // when the link was not placed in a skin, or when the skin is unknown.
    int linkParent(const PendingLink& link) {
        if (link.skin < 0) return -1;
        auto skin = skinIds_.find(link.parentSkin);
        if (skin == skinIds_.end()) return -1;
        return data_.skins[static_cast<std::size_t>(skin->second)].find(link.slot,
                                                                        data_.internPlaceholder(link.parentKey));
    }

    // Copies the parent's geometry into the mesh, or takes the mesh out of its skin when there is
    // no usable parent.
    void finishLink(const PendingLink& link, int parent) {
        Attachment& mesh = data_.attachments[static_cast<std::size_t>(link.attachment)];
        const Attachment* source = parent >= 0 ? &data_.attachments[static_cast<std::size_t>(parent)] : nullptr;
        // A mesh that was read has triangles, so an empty list marks a linked mesh that did not
        // get any geometry and has none to pass on.
        if (!source || source->kind != AttachmentKind::Mesh || source->triangles.empty()) {
            report_.problem(link.where + ": parent mesh " + quote(link.parentKey) + " of skin " +
                            quote(link.parentSkin) + " is not in the same slot; skipped");
            // Only the skin's entry goes. The attachment stays in the list, because removing it
            // would shift the indices that other skins and links hold.
            if (link.skin >= 0) data_.skins[static_cast<std::size_t>(link.skin)].attachments.erase(link.key);
            return;
        }
        // Only geometry is taken over; the linked mesh keeps its own name, region, colour and
        // sequence.
        mesh.vertices = source->vertices;
        mesh.uvs = source->uvs;
        mesh.triangles = source->triangles;
        mesh.hull = source->hull;
        // Takes the parent's source, not the parent's own index. Parents are settled first, so
        // along a chain in which each link shares timelines, every mesh ends up with the source of
        // the first.
        if (link.timelines) mesh.timelineSource = source->timelineSource;
    }

    // --- constraints ----------------------------------------------------------------------------

    int constraintIndex(ConstraintKind kind, const std::string& name) const {
        // A generic lambda, because the three lists hold different types that have only the name
        // in common.
        auto find = [&](const auto& list) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i].name == name) return static_cast<int>(i);
            }
            return -1;
        };
        switch (kind) {
            case ConstraintKind::Ik: return find(data_.ikConstraints);
            case ConstraintKind::Transform: return find(data_.transformConstraints);
            case ConstraintKind::Path: return find(data_.pathConstraints);
        }
        return -1;
    }

    // The bones a constraint names; false (reported) when one is unknown or the list is empty.
    bool constrainedBones(const json& c, std::vector<int>& out, const std::string& where) {
        const json* bones = member(c, "bones", json::value_t::array, where);
        // A list longer than the skeleton has bones must repeat some or name unknown ones, so it
        // is refused before anything is stored.
        if (!bones || bones->empty() || bones->size() > data_.bones.size()) {
            report_.problem(where + ": needs a list of its bones; skipped");
            return false;
        }
        for (const json& b : *bones) {
            const int bone = b.is_string() ? findBone(b.get<std::string>()) : -1;
            if (bone < 0) {
                report_.problem(where + ": names a bone that does not exist; skipped");
                return false;
            }
            out.push_back(bone);
        }
        return true;
    }

    // The common part of every constraint: its name, order and skin flag, its bones and, for IK
    // and transform constraints, its target bone. Null when the item is skipped.
    template <class Data>
    bool constraintBase(const json& c, std::size_t i, const char* kind, Data& out, std::string& where,
                        bool targetIsBone) {
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
            report_.problem(std::string(kind) + " constraint #" + std::to_string(i) + " has no name; skipped");
            return false;
        }
        out.name = c["name"].get<std::string>();
        where = std::string(kind) + " constraint " + quote(out.name);
        // Up to 2 to the power of 24 a float holds every whole number exactly, so orders that
        // differ in the file still differ after passing through integer().
        out.order = integer(c, "order", 0, 0, 1 << 24, where);
        out.skinRequired = flag(c, "skin", false, where);
        if (!constrainedBones(c, out.bones, where)) return false;
        // A path constraint aims at a slot rather than a bone, and readConstraints looks that up
        // itself.
        if (!targetIsBone) return true;
        const std::optional<std::string> target = text(c, "target", where);
        const int bone = target ? findBone(*target) : -1;
        // A constrained bone as its own target would move the very thing it is being fitted to.
        if (bone < 0 || std::find(out.bones.begin(), out.bones.end(), bone) != out.bones.end()) {
            report_.problem(where + ": needs a target bone that it does not constrain; skipped");
            return false;
        }
        // Compiled only for data types that have a target member, so the template also accepts
        // path constraints.
        if constexpr (requires { out.target; }) out.target = bone;
        return true;
    }

    // Keeps a constraint read whole, in its kind's list and in the order of all constraints,
    // unless one of its kind already has its name.
    template <typename Data>
    void keepConstraint(ConstraintKind kind, Data&& read, std::vector<Data>& into, const std::string& where,
                        std::vector<std::pair<int, ConstraintRef>>& ordered) {
        // Names need to be unique within one kind only, so an IK and a path constraint may share
        // one. Timelines and skins look names up by kind as well.
        if (constraintIndex(kind, read.name) >= 0) {
            report_.problem(where + " is defined twice; the second is skipped");
            return;
        }
        // The reference holds the index the constraint is about to get, so it must be made before
        // the push.
        ordered.push_back({read.order, {kind, static_cast<int>(into.size())}});
        into.push_back(std::move(read));
    }

    // Reads the three kinds into lists of their own while collecting one shared order, because
    // constraints of different kinds are applied interleaved.
    void readConstraints(const json& root) {
        std::vector<std::pair<int, ConstraintRef>> ordered;
        if (const json* list = member(root, "ik", json::value_t::array, "the top level")) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& c = (*list)[i];
                IkConstraintData ik;
                std::string where;
                if (!constraintBase(c, i, "ik", ik, where, true)) continue;
                unknownFields(c,
                              {"name", "order", "skin", "bones", "target", "mix", "softness", "bendPositive",
                               "compress", "stretch", "uniform"},
                              where);
                // The two-bone solver turns the first bone and expects the second to move with it,
                // so the second must be its direct child and the list must give the parent first.
                if (ik.bones.size() > 2 || (ik.bones.size() == 2 &&
                                            data_.bones[static_cast<std::size_t>(ik.bones[1])].parent != ik.bones[0])) {
                    report_.problem(where + ": bends one bone or a bone and its child; skipped");
                    continue;
                }
                ik.mix = number(c, "mix", 1, where);
                ik.softness = number(c, "softness", 0, where) * scale_;
                // The solver multiplies its bend angle by this sign, so it has to be 1 or -1 and
                // not a flag.
                ik.bendDirection = flag(c, "bendPositive", true, where) ? 1 : -1;
                ik.compress = flag(c, "compress", false, where);
                ik.stretch = flag(c, "stretch", false, where);
                ik.uniform = flag(c, "uniform", false, where);
                keepConstraint(ConstraintKind::Ik, std::move(ik), data_.ikConstraints, where, ordered);
            }
        }
        if (const json* list = member(root, "transform", json::value_t::array, "the top level")) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& c = (*list)[i];
                TransformConstraintData t;
                std::string where;
                if (!constraintBase(c, i, "transform", t, where, true)) continue;
                unknownFields(
                    c,
                    {"name", "order", "skin", "bones", "target", "rotation", "x", "y", "scaleX", "scaleY", "shearY",
                     "mixRotate", "mixX", "mixY", "mixScaleX", "mixScaleY", "mixShearY", "local", "relative"},
                    where);
                t.offsetRotation = number(c, "rotation", 0, where);
                t.offsetX = number(c, "x", 0, where) * scale_;
                t.offsetY = number(c, "y", 0, where) * scale_;
                t.offsetScaleX = number(c, "scaleX", 0, where);
                t.offsetScaleY = number(c, "scaleY", 0, where);
                t.offsetShearY = number(c, "shearY", 0, where);
                t.mixRotate = number(c, "mixRotate", 1, where);
                t.mixX = number(c, "mixX", 1, where);
                // An omitted y mix follows the x mix, which must therefore be read first: a mixX
                // of 0.5 alone gives 0.5 on both axes. The scale mixes work the same way.
                t.mixY = number(c, "mixY", t.mixX, where);
                t.mixScaleX = number(c, "mixScaleX", 1, where);
                t.mixScaleY = number(c, "mixScaleY", t.mixScaleX, where);
                t.mixShearY = number(c, "mixShearY", 1, where);
                t.local = flag(c, "local", false, where);
                t.relative = flag(c, "relative", false, where);
                keepConstraint(ConstraintKind::Transform, std::move(t), data_.transformConstraints, where, ordered);
            }
        }
        if (const json* list = member(root, "path", json::value_t::array, "the top level")) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const json& c = (*list)[i];
                PathConstraintData p;
                std::string where;
                // The last argument tells constraintBase to leave the target alone, since here it
                // names a slot.
                if (!constraintBase(c, i, "path", p, where, false)) continue;
                unknownFields(c,
                              {"name", "order", "skin", "bones", "target", "positionMode", "spacingMode", "rotateMode",
                               "rotation", "position", "spacing", "mixRotate", "mixX", "mixY"},
                              where);
                const std::optional<std::string> target = text(c, "target", where);
                p.targetSlot = target ? findSlot(*target) : -1;
                if (p.targetSlot < 0) {
                    report_.problem(where + ": needs a target slot that exists; skipped");
                    continue;
                }
                // A string that none of the comparisons below knows ends in the same mode as an
                // absent one: percent, length and tangent.
                const std::string position = text(c, "positionMode", where).value_or("percent");
                const std::string spacing = text(c, "spacingMode", where).value_or("length");
                const std::string rotate = text(c, "rotateMode", where).value_or("tangent");
                p.positionMode = position == "fixed" ? PathPositionMode::Fixed : PathPositionMode::Percent;
                p.spacingMode = spacing == "fixed"          ? PathSpacingMode::Fixed
                                : spacing == "percent"      ? PathSpacingMode::Percent
                                : spacing == "proportional" ? PathSpacingMode::Proportional
                                                            : PathSpacingMode::Length;
                p.rotateMode = rotate == "chain"        ? PathRotateMode::Chain
                               : rotate == "chainScale" ? PathRotateMode::ChainScale
                                                        : PathRotateMode::Tangent;
                p.rotation = number(c, "rotation", 0, where);
                // Whether a position or spacing is a length depends on its mode, so the modes must
                // be set before these two lines.
                p.position = number(c, "position", 0, where) * pathPositionScale(p);
                p.spacing = number(c, "spacing", 0, where) * pathSpacingScale(p);
                p.mixRotate = number(c, "mixRotate", 1, where);
                p.mixX = number(c, "mixX", 1, where);
                p.mixY = number(c, "mixY", p.mixX, where);
                keepConstraint(ConstraintKind::Path, std::move(p), data_.pathConstraints, where, ordered);
            }
        }
        // The section is looked up without a type check, because only its size is used, for the
        // report.
        auto physics = root.find("physics");
        if (physics != root.end() && !physics->empty()) {
            report_.problem("physics constraints are not simulated; " + std::to_string(physics->size()) +
                            " skipped (their bones keep their animated pose)");
        }
        // The sort is stable, so constraints with equal order stay as collected: IK first, then
        // transform, then path, each kind in file order.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [order, ref] : ordered) data_.constraintOrder.push_back(ref);
    }

    // Path positions and spacings in skeleton units follow the load scale; fractions do not.
    float pathPositionScale(const PathConstraintData& p) const {
        return p.positionMode == PathPositionMode::Fixed ? scale_ : 1.0f;
    }
    float pathSpacingScale(const PathConstraintData& p) const {
        return p.spacingMode == PathSpacingMode::Length || p.spacingMode == PathSpacingMode::Fixed ? scale_ : 1.0f;
    }

    void readEvents(const json& events) {
        for (auto it = events.begin(); it != events.end(); ++it) {
            const std::string where = "event " + quote(it.key());
            if (!it->is_object()) {
                report_.problem(where + " is not an object; skipped");
                continue;
            }
            unknownFields(*it, {"int", "float", "string", "audio", "volume", "balance"}, where);
            EventData e;
            e.name = it.key();
            // The limits are halved because integer() compares as floats. The largest int would
            // round up to 2147483648, which does not fit an int; half of it rounds to 1073741824,
            // which does.
            e.intValue =
                integer(*it, "int", 0, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2, where);
            e.floatValue = number(*it, "float", 0, where);
            e.stringValue = text(*it, "string", where).value_or("");
            // Event keys find their definition through this map, so events have to be read before
            // the animations.
            eventIds_.emplace(e.name, static_cast<int>(data_.events.size()));
            data_.events.push_back(std::move(e));
        }
    }

    // --- animations -----------------------------------------------------------------------------

    void readAnimations(const json& animations) {
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            const std::string where = "animation " + quote(it.key());
            if (!it->is_object()) {
                report_.problem(where + " is not an object; skipped");
                continue;
            }
            Animation animation;
            animation.name = it.key();
            readAnimation(animation, *it, where);
            data_.animations.push_back(std::move(animation));
        }
    }

    void readAnimation(Animation& animation, const json& a, const std::string& where) {
        unknownFields(a,
                      {"bones", "slots", "ik", "transform", "path", "deform", "attachments", "drawOrder", "draworder",
                       "events", "physics"},
                      where);
        // Restarted for each animation. keyTime and noteKeyTimes raise it as keys are met, and its
        // final value becomes the duration.
        maxTime_ = 0;
        if (const json* bones = member(a, "bones", json::value_t::object, where))
            readBoneTimelines(animation, *bones, where);
        if (const json* slots = member(a, "slots", json::value_t::object, where))
            readSlotTimelines(animation, *slots, where);
        if (const json* skins = member(a, "attachments", json::value_t::object, where)) {
            readAttachmentKeys(animation, *skins, where, false);
        }
        if (const json* skins = member(a, "deform", json::value_t::object, where)) {
            readAttachmentKeys(animation, *skins, where, true);   // the older place of deform keys
        }
        for (const char* key : {"drawOrder", "draworder"}) {
            if (const json* keys = member(a, key, json::value_t::array, where)) readDrawOrder(animation, *keys, where);
        }
        if (const json* keys = member(a, "events", json::value_t::array, where)) readEventKeys(animation, *keys, where);
        if (const json* iks = member(a, "ik", json::value_t::object, where)) readIkTimelines(animation, *iks, where);
        if (const json* ts = member(a, "transform", json::value_t::object, where)) {
            readTransformTimelines(animation, *ts, where);
        }
        if (const json* paths = member(a, "path", json::value_t::object, where))
            readPathTimelines(animation, *paths, where);
        if (const json* physics = member(a, "physics", json::value_t::object, where)) {
            // Reported once per file, since the message already speaks for the other animations.
            if (!physicsTimelinesReported_ && !physics->empty()) {
                report_.problem(where + ": physics timelines are not played (nor in any other animation)");
                physicsTimelinesReported_ = true;
            }
            // The keys are not played, yet their times count: an animation whose last physics key
            // is at 3 seconds still lasts 3 seconds.
            for (const auto& constraint : *physics) {
                if (!constraint.is_object()) continue;
                for (const auto& keys : constraint) noteKeyTimes(keys);
            }
        }
        animation.duration = maxTime_;
    }

    // --- attachment keys: deform and sequence ---------------------------------------------------

    void readAttachmentKeys(Animation& animation, const json& skins, const std::string& where, bool deformOnly) {
        for (auto skinIt = skins.begin(); skinIt != skins.end(); ++skinIt) {
            const std::string skinWhere = where + " skin " + quote(skinIt.key());
            auto known = skinIds_.find(skinIt.key());
            const Skin* skin = known == skinIds_.end() ? nullptr
                                                       : &data_.skins[static_cast<std::size_t>(known->second)];
            // An unknown skin and an entry of the wrong type are both skipped here, before their
            // slots are walked.
            if (!skin || !skinIt->is_object()) {
                report_.problem(skinWhere + ": unknown skin; skipped");
                continue;
            }
            for (auto slotIt = skinIt->begin(); slotIt != skinIt->end(); ++slotIt) {
                const std::string slotWhere = skinWhere + " slot " + quote(slotIt.key());
                const int slot = timelineOwner(findSlot(slotIt.key()), *slotIt, slotWhere, "slot");
                if (slot < 0) continue;
                for (auto attIt = slotIt->begin(); attIt != slotIt->end(); ++attIt) {
                    const std::string attWhere = slotWhere + " attachment " + quote(attIt.key());
                    // Asks the skin and not the attachment list, so a linked mesh that was dropped
                    // for want of a parent counts as absent.
                    const int attachment = skin->find(slot, data_.internPlaceholder(attIt.key()));
                    if (attachment < 0) {
                        report_.problem(attWhere + ": not in that skin; skipped");
                        continue;
                    }
                    if (deformOnly) {
                        readDeform(animation, *attIt, slot, attachment, attWhere);
                        continue;
                    }
                    if (!attIt->is_object()) {
                        report_.problem(attWhere + " is not an object; skipped");
                        continue;
                    }
                    for (auto it = attIt->begin(); it != attIt->end(); ++it) {
                        if (it.key() == "deform") readDeform(animation, *it, slot, attachment, attWhere + " deform");
                        else if (it.key() == "sequence")
                            readSequenceKeys(animation, *it, slot, attachment, attWhere + " sequence");
                        else
                            report_.problem(attWhere + ": timeline type " + quote(it.key()) +
                                            " not supported; ignored");
                    }
                }
            }
        }
    }

    // The curve of a key whose value is a fraction running from 0 to 1 towards the next key.
    FractionCurve fractionCurve(const json& key, float t0, float t1, const std::string& where) {
        // Passing 1 and true makes a curve of four numbers absolute, so the normalised form can
        // come only from the variant with c2, c3 and c4 beside it.
        const KeyCurve given = readCurve(key, 1, true, where);
        FractionCurve c;
        switch (given.kind) {
            case KeyCurve::Kind::Linear: break;
            case KeyCurve::Kind::Stepped: c.kind = CurveKind::Stepped; break;
            case KeyCurve::Kind::Normalised:
                // Only times need converting, since the value already runs from 0 to 1. Between
                // keys at 1 and 3 seconds a control time of 0.25 becomes 1.5.
                c = {CurveKind::Bezier, t0 + given.c[0] * (t1 - t0), given.c[1], t0 + given.c[2] * (t1 - t0),
                     given.c[3]};
                break;
            case KeyCurve::Kind::Absolute:
                c = {CurveKind::Bezier, given.c[0], given.c[1], given.c[2], given.c[3]};
                break;
        }
        return c;
    }

    // Keys that are objects, in time order (sorted and reported when they are not).
    std::vector<std::pair<float, const json*>> timedKeys(const json& keys, const std::string& where) {
        std::vector<std::pair<float, const json*>> out;
        if (!keys.is_array()) {
            report_.problem(where + " is not an array of keys; skipped");
            return out;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string keyWhere = where + " key #" + std::to_string(i);
            if (!keys[i].is_object()) {
                report_.problem(keyWhere + " is not an object; skipped");
                continue;
            }
            // The pointer leads into the parsed tree, which outlives the reading, so keys can be
            // sorted without copying their contents.
            out.push_back({keyTime(keys[i], keyWhere), &keys[i]});
        }
        auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
        if (!std::is_sorted(out.begin(), out.end(), earlier)) {
            report_.problem(where + ": keys are not in time order; sorted");
            // Stable, so keys that share a time keep their order from the file.
            std::stable_sort(out.begin(), out.end(), earlier);
        }
        return out;
    }

    // Expands each key to a full set of offsets for its attachment, so that two keys can be
    // blended number by number. A key with bad vertices is skipped on its own; the other keys
    // remain.
    void readDeform(Animation& animation, const json& keys, int slot, int attachment, const std::string& where) {
        const Attachment& target = data_.attachments[static_cast<std::size_t>(attachment)];
        if (target.kind == AttachmentKind::Region) {
            report_.problem(where + ": a region has no vertices to deform; skipped");
            return;
        }
        const std::size_t length = target.vertices.deformLength();
        const auto timed = timedKeys(keys, where);
        if (timed.empty()) return;
        // Tested with the key count before the offsets are allocated, so a file asking for too
        // much is refused without using the memory first.
        if (deformNumbers_ + length * timed.size() > kMaxDeformNumbers) {
            report_.problem(where + ": more deform offsets than the " + std::to_string(kMaxDeformNumbers) +
                            " a file may hold; skipped");
            return;
        }
        DeformTimeline timeline;
        timeline.slot = slot;
        // Stored under the timeline source, so a linked mesh that shares timelines and its parent
        // end up with the same target.
        timeline.attachment = target.timelineSource;
        std::vector<float> numbers;
        for (std::size_t i = 0; i < timed.size(); ++i) {
            const json& key = *timed[i].second;
            const std::string keyWhere = where + " key at " + eng::trace::realf(timed[i].first);
            unknownFields(key, {"time", "offset", "vertices", "curve", "c2", "c3", "c4"}, keyWhere);
            // Starts at zero, so numbers outside the listed run mean no displacement, and a key
            // without vertices leaves the shape undeformed.
            std::vector<float> offsets(length, 0.0f);
            // Given as a count of numbers, not of vertices: with offset 4 and the numbers 1, 2
            // only entries 4 and 5 are set.
            const int offset = integer(key, "offset", 0, 0, static_cast<int>(length), keyWhere);
            auto vertices = key.find("vertices");
            if (vertices != key.end()) {
                if (!floats(*vertices, numbers, keyWhere, "vertices")) continue;
                if (static_cast<std::size_t>(offset) + numbers.size() > length) {
                    report_.problem(keyWhere + ": " + std::to_string(numbers.size()) + " offsets from " +
                                    std::to_string(offset) + " run past the " + std::to_string(length) +
                                    " of the attachment; key skipped");
                    continue;
                }
                for (std::size_t k = 0; k < numbers.size(); ++k)
                    offsets[static_cast<std::size_t>(offset) + k] = numbers[k] * scale_;
            }
            // The last key has no next one, so its own time stands in for the end of its segment.
            const float t1 = i + 1 < timed.size() ? timed[i + 1].first : timed[i].first;
            timeline.times.push_back(timed[i].first);
            timeline.offsets.push_back(std::move(offsets));
            timeline.curves.push_back(fractionCurve(key, timed[i].first, t1, keyWhere));
        }
        if (timeline.times.empty()) return;
        // Counts only the keys that were kept; the test at the top used the larger number before
        // skipping.
        deformNumbers_ += length * timeline.times.size();
        animation.deforms.push_back(std::move(timeline));
    }

    void readSequenceKeys(Animation& animation, const json& keys, int slot, int attachment, const std::string& where) {
        const Attachment& target = data_.attachments[static_cast<std::size_t>(attachment)];
        if (target.sequence.count <= 0) {
            report_.problem(where + ": the attachment has no sequence; skipped");
            return;
        }
        SequenceTimeline timeline;
        timeline.slot = slot;
        // The same rule as for deform keys: a linked mesh that shares timelines is addressed
        // through its source.
        timeline.attachment = target.timelineSource;
        static const std::pair<const char*, SequenceMode> kModes[] = {
            {"hold", SequenceMode::Hold},
            {"once", SequenceMode::Once},
            {"loop", SequenceMode::Loop},
            {"pingpong", SequenceMode::PingPong},
            {"onceReverse", SequenceMode::OnceReverse},
            {"loopReverse", SequenceMode::LoopReverse},
            {"pingpongReverse", SequenceMode::PingPongReverse}};
        for (const auto& [time, key] : timedKeys(keys, where)) {
            const std::string keyWhere = where + " key at " + eng::trace::realf(time);
            unknownFields(*key, {"time", "mode", "index", "delay"}, keyWhere);
            SequenceKey k;
            k.time = time;
            const std::string mode = text(*key, "mode", keyWhere).value_or("hold");
            auto found =
                std::find_if(std::begin(kModes), std::end(kModes), [&](const auto& m) { return mode == m.first; });
            // An unknown mode leaves the key in place, because dropping it would let the previous
            // key run on past this time.
            if (found == std::end(kModes))
                report_.problem(keyWhere + ": unknown mode " + quote(mode) + "; read as hold");
            else k.mode = found->second;
            // The frame index is checked against the sequence of the attachment being animated, so
            // it is below that count.
            k.index = integer(*key, "index", 0, 0, target.sequence.count - 1, keyWhere);
            // A negative delay is raised to 0 without a report.
            k.delay = std::max(0.0f, number(*key, "delay", 0, keyWhere));
            timeline.keys.push_back(k);
        }
        if (!timeline.keys.empty()) animation.sequences.push_back(std::move(timeline));
    }

    // --- draw order and events ------------------------------------------------------------------

    void readDrawOrder(Animation& animation, const json& keys, const std::string& where) {
        const std::string at = where + " drawOrder";
        DrawOrderTimeline timeline;
        const std::size_t n = data_.slots.size();
        for (const auto& [time, key] : timedKeys(keys, at)) {
            const std::string keyWhere = at + " key at " + eng::trace::realf(time);
            unknownFields(*key, {"time", "offsets"}, keyWhere);
            timeline.times.push_back(time);
            // Added together with the time, so the two lists stay the same length even when the
            // key ends in one of the early exits below.
            std::vector<int>& order = timeline.orders.emplace_back();
            const json* offsets = member(*key, "offsets", json::value_t::array, keyWhere);
            if (!offsets || offsets->empty()) continue;   // the setup order
            // Each listed slot moves from its setup place by its offset; the others fill the gaps
            // in setup order.
            order.assign(n, -1);
            std::vector<bool> placed(n, false);
            bool valid = true;
            for (const json& entry : *offsets) {
                const std::optional<std::string> name = entry.is_object() ? text(entry, "slot", keyWhere)
                                                                          : std::nullopt;
                const int slot = name ? findSlot(*name) : -1;
                const int offset =
                    entry.is_object() ? integer(entry, "offset", 0, -static_cast<int>(n), static_cast<int>(n), keyWhere)
                                      : 0;
                const long long place = static_cast<long long>(slot) + offset;
                // The unknown slot must be tested first: with slot at -1 the lookup in placed
                // would go out of bounds. The place is range-checked before order is read for the
                // same reason.
                if (slot < 0 || placed[static_cast<std::size_t>(slot)] || place < 0 ||
                    place >= static_cast<long long>(n) || order[static_cast<std::size_t>(place)] >= 0) {
                    valid = false;
                    break;
                }
                order[static_cast<std::size_t>(place)] = slot;
                placed[static_cast<std::size_t>(slot)] = true;
            }
            if (!valid) {
                report_.problem(keyWhere +
                                ": an offset names an unknown slot, repeats one or moves it off the order; "
                                "the key shows the setup order");
                // Cleared rather than removed, so the key still ends the order set by the key
                // before it.
                order.clear();
                continue;
            }
            // Each move filled one place and used up one slot, so as many gaps remain as slots
            // without a place. The search for the next gap therefore stays inside the order.
            std::size_t next = 0;
            for (std::size_t s = 0; s < n; ++s) {
                if (placed[s]) continue;
                while (order[next] >= 0) ++next;
                order[next] = static_cast<int>(s);
            }
        }
        if (!timeline.times.empty()) {
            animation.drawOrders.clear();   // both spellings given: the later one counts
            animation.drawOrders.push_back(std::move(timeline));
        }
    }

    // Resolves a key to its event's index and fills in the values it omits from the event's
    // definition. A key naming no known event is dropped.
    void readEventKeys(Animation& animation, const json& keys, const std::string& where) {
        const std::string at = where + " events";
        for (const auto& [time, key] : timedKeys(keys, at)) {
            const std::string keyWhere = at + " key at " + eng::trace::realf(time);
            unknownFields(*key, {"time", "name", "int", "float", "string", "volume", "balance"}, keyWhere);
            const std::optional<std::string> name = text(*key, "name", keyWhere);
            auto found = name ? eventIds_.find(*name) : eventIds_.end();
            if (found == eventIds_.end()) {
                report_.problem(keyWhere + ": names no defined event; skipped");
                continue;
            }
            const EventData& e = data_.events[static_cast<std::size_t>(found->second)];
            EventKey k;
            k.time = time;
            k.event = found->second;
            // The event's own value is the fallback, so a key carries a number only where it
            // differs. The limits match those in readEvents, for the same rounding reason.
            k.intValue = integer(*key, "int", e.intValue, std::numeric_limits<int>::min() / 2,
                                 std::numeric_limits<int>::max() / 2, keyWhere);
            k.floatValue = number(*key, "float", e.floatValue, keyWhere);
            k.stringValue = text(*key, "string", keyWhere).value_or(e.stringValue);
            animation.events.push_back(std::move(k));
        }
    }

    // --- constraint timelines -------------------------------------------------------------------

    struct Channel {
        const char* name;
        float fallback;
        int sameAs = -1;   // defaults to the value of this earlier channel
        float scale = 1;
    };

    // Keys of named values (absolute: an omitted value takes its default) into `out`; the sorted
    // raw keys are returned for what else they hold.
    std::vector<RawKey> readChannels(const json& keys, std::initializer_list<Channel> channels,
                                     std::initializer_list<std::string_view> known, CurveTimeline& out,
                                     const std::string& where) {
        std::vector<RawKey> raw;
        if (!keys.is_array()) {
            report_.problem(where + " is not an array of keys; skipped");
            return raw;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            const std::string keyWhere = where + " key #" + std::to_string(i);
            if (!key.is_object()) {
                report_.problem(keyWhere + " is not an object; skipped");
                continue;
            }
            unknownFields(key, known, keyWhere);
            RawKey k;
            k.time = keyTime(key, keyWhere);
            k.source = &key;
            int c = 0;
            for (const Channel& channel : channels) {
                // Takes the value already read for this same key, so mixX at 0.3 without mixY
                // gives 0.3 for both in that key, whatever other keys say.
                const float fallback = channel.sameAs >= 0 ? k.values[channel.sameAs] : channel.fallback;
                k.values[c++] = number(key, channel.name, fallback, keyWhere);
            }
            // Passing true means that an array of four numbers on a one-value timeline is in
            // absolute units.
            k.curve = readCurve(key, out.valueCount(), true, keyWhere);
            raw.push_back(k);
        }
        // Sorts raw in place as well, so the keys handed back line up with those in the curve,
        // index by index.
        if (!buildCurveTimeline(raw, out, where)) {
            raw.clear();
            return raw;
        }
        // Lengths follow the load scale, the curves' control values with them.
        int c = 0;
        for (const Channel& channel : channels) {
            // Scaling happens after the curves are set, because absolute control values come in
            // the file's units and must grow with the keys. Scaling the keys first would bend the
            // curve out of shape.
            if (channel.scale != 1) out.scaleValue(c, channel.scale);
            ++c;
        }
        return raw;
    }

    // The constraint of a group of timelines; -1 (reported) when there is none of that name.
    int timelineConstraint(ConstraintKind kind, const std::string& name, const json& group, const std::string& where) {
        return timelineOwner(constraintIndex(kind, name), group, where, "constraint");
    }

    void readIkTimelines(Animation& animation, const json& iks, const std::string& where) {
        for (auto it = iks.begin(); it != iks.end(); ++it) {
            const std::string at = where + " ik " + quote(it.key());
            // IK keys form an array directly under the constraint, which timelineOwner would
            // refuse as not an object. An empty object stands in for it, so only the name is
            // checked and readChannels judges the array.
            const int constraint =
                timelineConstraint(ConstraintKind::Ik, it.key(), it->is_array() ? json::object() : *it, at);
            if (constraint < 0) continue;
            IkTimeline timeline;
            timeline.constraint = constraint;
            // Mix defaults to 1 and softness to 0. Softness is a length and takes the load scale;
            // the -1 means that it does not copy another channel.
            const auto raw = readChannels(*it, {{"mix", 1}, {"softness", 0, -1, scale_}},
                                          {"time", "mix", "softness", "bendPositive", "compress", "stretch", "curve"},
                                          timeline.curve, at);
            if (raw.empty()) continue;
            // The flags are not blended, so they are kept per key beside the curve. Going through
            // the sorted raw keys gives them the same indices as the curve's keys.
            for (const RawKey& k : raw) {
                timeline.bendDirections.push_back(flag(*k.source, "bendPositive", true, at) ? 1 : -1);
                timeline.compress.push_back(flag(*k.source, "compress", false, at) ? 1 : 0);
                timeline.stretch.push_back(flag(*k.source, "stretch", false, at) ? 1 : 0);
            }
            animation.iks.push_back(std::move(timeline));
        }
    }

    void readTransformTimelines(Animation& animation, const json& ts, const std::string& where) {
        for (auto it = ts.begin(); it != ts.end(); ++it) {
            const std::string at = where + " transform " + quote(it.key());
            const int constraint =
                timelineConstraint(ConstraintKind::Transform, it.key(), it->is_array() ? json::object() : *it, at);
            if (constraint < 0) continue;
            TransformTimeline timeline;
            timeline.constraint = constraint;
            // The second number after a name is the channel to copy: mixY falls back to channel 1,
            // mixX, and mixScaleY to channel 3, mixScaleX. Reordering the list would change what
            // these numbers point to.
            const auto raw =
                readChannels(*it,
                             {{"mixRotate", 1},
                              {"mixX", 1},
                              {"mixY", 1, 1},
                              {"mixScaleX", 1},
                              {"mixScaleY", 1, 3},
                              {"mixShearY", 1}},
                             {"time", "mixRotate", "mixX", "mixY", "mixScaleX", "mixScaleY", "mixShearY", "curve"},
                             timeline.curve, at);
            if (!raw.empty()) animation.transforms.push_back(std::move(timeline));
        }
    }

    void readPathTimelines(Animation& animation, const json& paths, const std::string& where) {
        for (auto it = paths.begin(); it != paths.end(); ++it) {
            const std::string at = where + " path " + quote(it.key());
            const int constraint = timelineConstraint(ConstraintKind::Path, it.key(), *it, at);
            if (constraint < 0) continue;
            // The modes of the constraint decide whether keyed positions and spacings are lengths,
            // so they scale just as its setup values did.
            const PathConstraintData& data = data_.pathConstraints[static_cast<std::size_t>(constraint)];
            for (auto kind = it->begin(); kind != it->end(); ++kind) {
                const std::string timelineWhere = at + " " + kind.key();
                PathTimeline timeline;
                timeline.constraint = constraint;
                std::vector<RawKey> raw;
                if (kind.key() == "position") {
                    timeline.property = PathProperty::Position;
                    raw = readChannels(*kind, {{"value", 0, -1, pathPositionScale(data)}}, {"time", "value", "curve"},
                                       timeline.curve, timelineWhere);
                } else if (kind.key() == "spacing") {
                    timeline.property = PathProperty::Spacing;
                    raw = readChannels(*kind, {{"value", 0, -1, pathSpacingScale(data)}}, {"time", "value", "curve"},
                                       timeline.curve, timelineWhere);
                } else if (kind.key() == "mix") {
                    timeline.property = PathProperty::Mix;
                    // The number of values has to be set before the keys are read, because a curve
                    // of four numbers per value is recognised by it.
                    timeline.curve = CurveTimeline(3);
                    raw = readChannels(*kind, {{"mixRotate", 1}, {"mixX", 1}, {"mixY", 1, 1}},
                                       {"time", "mixRotate", "mixX", "mixY", "curve"}, timeline.curve, timelineWhere);
                } else {
                    report_.problem(timelineWhere + ": timeline type not supported; ignored");
                    // A timeline that is not played still has its key times counted, so leaving it
                    // out does not shorten the animation.
                    noteKeyTimes(*kind);
                    continue;
                }
                if (!raw.empty()) animation.paths.push_back(std::move(timeline));
            }
        }
    }

    // Counts the key times of a timeline this reader does not play towards the duration.
    void noteKeyTimes(const json& keys) {
        if (!keys.is_array()) return;
        for (const json& key : keys) {
            if (!key.is_object()) continue;
            auto t = key.find("time");
            float time = 0;
            // Times that are missing or not numbers are passed over without a report, since the
            // timeline as a whole has already been reported.
            if (t != key.end() && asFloat(*t, time)) maxTime_ = std::max(maxTime_, time);
        }
    }

    // The bone or slot (index `found`) that a group of timelines animates; -1, reported, when
    // there is no such bone or slot or the group is not an object.
    int timelineOwner(int found, const json& group, const std::string& where, const char* kind) {
        if (found < 0) {
            report_.problem(where + ": unknown " + kind + "; skipped");
            return -1;
        }
        if (!group.is_object()) {
            report_.problem(where + " is not an object; skipped");
            return -1;
        }
        return found;
    }

    // A bone may have several timelines; each becomes an entry of its own, and an unsupported one
    // does not affect the others.
    void readBoneTimelines(Animation& animation, const json& bones, const std::string& where) {
        for (auto boneIt = bones.begin(); boneIt != bones.end(); ++boneIt) {
            const std::string boneWhere = where + " bone " + quote(boneIt.key());
            const int bone = timelineOwner(findBone(boneIt.key()), *boneIt, boneWhere, "bone");
            if (bone < 0) continue;
            for (auto it = boneIt->begin(); it != boneIt->end(); ++it) {
                const std::string& kind = it.key();
                const std::string timelineWhere = boneWhere + " " + kind;
                BoneTimeline timeline;
                timeline.bone = bone;
                if (kind == "rotate") {
                    timeline.property = BoneProperty::Rotate;
                    // Rotation has one value, translation and scale have x and y.
                    // readCurveTimeline takes the count from the curve, so it must be set here
                    // first.
                    timeline.curve = CurveTimeline(1);
                } else if (kind == "translate") {
                    timeline.property = BoneProperty::Translate;
                    timeline.curve = CurveTimeline(2);
                } else if (kind == "scale") {
                    timeline.property = BoneProperty::Scale;
                    timeline.curve = CurveTimeline(2);
                } else {
                    report_.problem(timelineWhere + ": timeline type not supported; ignored");
                    noteKeyTimes(*it);
                    continue;
                }
                if (!readCurveTimeline(*it, timeline.property, timeline.curve, timelineWhere)) continue;
                // Only translations are lengths. scaleValues also moves the control points, so it
                // has to run after the curves have been placed.
                if (timeline.property == BoneProperty::Translate) timeline.curve.scaleValues(scale_);
                animation.bones.push_back(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(Animation& animation, const json& slots, const std::string& where) {
        for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
            const std::string slotWhere = where + " slot " + quote(slotIt.key());
            const int slot = timelineOwner(findSlot(slotIt.key()), *slotIt, slotWhere, "slot");
            if (slot < 0) continue;
            for (auto it = slotIt->begin(); it != slotIt->end(); ++it) {
                const std::string& kind = it.key();
                const std::string timelineWhere = slotWhere + " " + kind;
                if (kind == "attachment") {
                    AttachmentTimeline timeline;
                    timeline.slot = slot;
                    if (readAttachmentTimeline(*it, timeline, timelineWhere))
                        animation.attachments.push_back(std::move(timeline));
                } else if (kind == "color" || kind == "rgba") {
                    SlotColorTimeline timeline;
                    timeline.slot = slot;
                    if (readColorTimeline(*it, timeline.curve, timelineWhere))
                        animation.colors.push_back(std::move(timeline));
                } else {
                    report_.problem(timelineWhere + ": timeline type not supported; ignored");
                    noteKeyTimes(*it);
                }
            }
        }
    }

    // --- keys -----------------------------------------------------------------------------------

    // The key's time: absent is 0, a negative time is clamped to 0.
    float keyTime(const json& key, const std::string& where) {
        float time = number(key, "time", 0, where);
        if (time < 0) {
            report_.problem(where + ": negative time; read as 0");
            time = 0;
        }
        // Played timelines report their times here, so reading a key is enough to extend the
        // animation's duration.
        maxTime_ = std::max(maxTime_, time);
        return time;
    }

    // Reads the key's curve for a timeline of `valueCount` values. `absoluteFour` says how to read
    // an array of four numbers on a one-value timeline.
    KeyCurve readCurve(const json& key, int valueCount, bool absoluteFour, const std::string& where) {
        KeyCurve given;
        auto it = key.find("curve");
        if (it == key.end()) return given;
        const json& curve = *it;
        if (curve.is_string()) {
            const std::string name = curve.get<std::string>();
            if (name == "stepped") given.kind = KeyCurve::Kind::Stepped;
            else if (name != "linear") report_.problem(where + ": unknown curve " + quote(name) + "; read as linear");
            return given;
        }
        if (curve.is_number()) {
            // cx1 here, cy1, cx2, cy2 in the siblings c2, c3, c4.
            given.kind = KeyCurve::Kind::Normalised;
            // The defaults 0, 0, 1, 1 put the control points on the ends of the segment, so
            // omitted siblings still give a valid curve.
            given.c[0] = number(key, "curve", 0, where);
            given.c[1] = number(key, "c2", 0, where);
            given.c[2] = number(key, "c3", 1, where);
            given.c[3] = number(key, "c4", 1, where);
            return given;
        }
        if (curve.is_array()) {
            const std::size_t n = curve.size();
            // A colour has 4 values, so 16 numbers give each its own control points and 4 numbers
            // are shared by them.
            const std::size_t perValue = 4 * static_cast<std::size_t>(valueCount);
            KeyCurve::Kind kind;
            // On a one-value timeline four numbers fit both forms, and the caller's flag decides.
            // The length is at most 4 times kMaxValues in either branch, which is the size of the
            // array filled below.
            if (n == perValue && (valueCount > 1 || absoluteFour)) kind = KeyCurve::Kind::Absolute;
            else if (n == 4) kind = KeyCurve::Kind::Normalised;
            else {
                report_.problem(where + ": a curve of " + std::to_string(n) + " numbers does not fit; read as linear");
                return given;
            }
            for (std::size_t i = 0; i < n; ++i) {
                if (!asFloat(curve[i], given.c[i])) {
                    report_.problem(where + ": the curve holds something other than numbers; read as linear");
                    // Returns a fresh curve, since some control numbers may already have been
                    // overwritten.
                    return KeyCurve{};
                }
            }
            given.kind = kind;
            return given;
        }
        report_.problem(where + ": field 'curve' has the wrong type; read as linear");
        return given;
    }

    // Keys must be objects; an array that is not sorted by time is sorted (stably) and reported.
    template <class Key>
    void sortKeys(std::vector<Key>& keys, const std::string& where) {
        auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
        if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
            report_.problem(where + ": keys are not in time order; sorted");
            // Stable, so of two keys at the same time the one later in the file stays later, and
            // CurveTimeline::evaluate lets it win from that time on.
            std::stable_sort(keys.begin(), keys.end(), earlier);
        }
    }

    // Reads rotate, translate and scale keys into a curve whose value count is already set. False
    // means that there is no key to play.
    bool readCurveTimeline(const json& keys, BoneProperty property, CurveTimeline& out, const std::string& where) {
        if (!keys.is_array()) {
            report_.problem(where + " is not an array of keys; skipped");
            return false;
        }
        const int valueCount = out.valueCount();
        const int major = majorVersion(data_.metadata.version);
        std::vector<RawKey> raw;
        raw.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            const std::string keyWhere = where + " key #" + std::to_string(i);
            if (!key.is_object()) {
                report_.problem(keyWhere + " is not an object; skipped");
                continue;
            }
            RawKey k;
            k.time = keyTime(key, keyWhere);
            // From major version 4 on, four curve numbers on a rotation are absolute; before that
            // they are fractions of the segment.
            bool absoluteFour = major >= 4;
            if (property == BoneProperty::Rotate) {
                unknownFields(key, {"time", "angle", "value", "curve", "c2", "c3", "c4"}, keyWhere);
                const bool newerName = key.contains("value");
                k.values[0] = number(key, newerName ? "value" : "angle", 0, keyWhere);
                // Without a readable version the field name decides: a key using "value" is read
                // as absolute, one using "angle" as normalised.
                if (major < 0) absoluteFour = newerName;
            } else {
                unknownFields(key, {"time", "x", "y", "curve", "c2", "c3", "c4"}, keyWhere);
                // An omitted axis must not change the bone, which means a factor of 1 for scale
                // and a distance of 0 for translation.
                const float neutral = property == BoneProperty::Scale ? 1.0f : 0.0f;
                k.values[0] = number(key, "x", neutral, keyWhere);
                k.values[1] = number(key, "y", neutral, keyWhere);
            }
            k.curve = readCurve(key, valueCount, absoluteFour, keyWhere);
            raw.push_back(k);
        }
        return buildCurveTimeline(raw, out, where);
    }

    bool readColorTimeline(const json& keys, CurveTimeline& out, const std::string& where) {
        if (!keys.is_array()) {
            report_.problem(where + " is not an array of keys; skipped");
            return false;
        }
        std::vector<RawKey> raw;
        raw.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            const std::string keyWhere = where + " key #" + std::to_string(i);
            if (!key.is_object()) {
                report_.problem(keyWhere + " is not an object; skipped");
                continue;
            }
            unknownFields(key, {"time", "color", "rgba", "curve", "c2", "c3", "c4"}, keyWhere);
            RawKey k;
            k.time = keyTime(key, keyWhere);
            // With both fields present, "rgba" is the one read.
            const Color4f c = color(key, key.contains("rgba") ? "rgba" : "color", keyWhere);
            k.values[0] = c.r;
            k.values[1] = c.g;
            k.values[2] = c.b;
            k.values[3] = c.a;
            // Passing false makes no difference here: with four values, a curve of four numbers is
            // already shorter than the absolute form and is read as normalised.
            k.curve = readCurve(key, 4, false, keyWhere);
            raw.push_back(k);
        }
        return buildCurveTimeline(raw, out, where);
    }

    // Sorts the keys, adds them and only then sets the curves, because a bezier can be set only
    // once its next key exists. The raw keys stay sorted for callers that read more from them.
    bool buildCurveTimeline(std::vector<RawKey>& raw, CurveTimeline& out, const std::string& where) {
        if (raw.empty()) return false;
        sortKeys(raw, where);
        const int n = out.valueCount();
        for (const RawKey& k : raw) out.addKey(k.time, k.values);
        // Stops before the last key, whose curve would lead nowhere and is ignored.
        for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
            const KeyCurve& given = raw[i].curve;
            const float t0 = raw[i].time, t1 = raw[i + 1].time;
            switch (given.kind) {
                case KeyCurve::Kind::Linear: break;
                case KeyCurve::Kind::Stepped: out.setStepped(i); break;
                case KeyCurve::Kind::Normalised:
                    // The same fractions shape each value within its own range: with 0.25 as the
                    // first control value, a value going from 10 to 20 gets 12.5.
                    for (int v = 0; v < n; ++v) {
                        const float v0 = raw[i].values[v], v1 = raw[i + 1].values[v];
                        out.setBezier(i, v, t0 + given.c[0] * (t1 - t0), v0 + given.c[1] * (v1 - v0),
                                      t0 + given.c[2] * (t1 - t0), v0 + given.c[3] * (v1 - v0));
                    }
                    break;
                case KeyCurve::Kind::Absolute:
                    for (int v = 0; v < n; ++v) {
                        // Control points are grouped by value, so value 1 of a translation uses
                        // numbers 4 to 7.
                        out.setBezier(i, v, given.c[4 * v], given.c[4 * v + 1], given.c[4 * v + 2], given.c[4 * v + 3]);
                    }
                    break;
            }
        }
        return true;
    }

    // Attachments switch at a key and are not blended, so only times and placeholders are kept, in
    // two lists with matching indices.
    bool readAttachmentTimeline(const json& keys, AttachmentTimeline& out, const std::string& where) {
        if (!keys.is_array()) {
            report_.problem(where + " is not an array of keys; skipped");
            return false;
        }
        struct Key {
            float time;
            int placeholder;
        };
        std::vector<Key> raw;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            const std::string keyWhere = where + " key #" + std::to_string(i);
            if (!key.is_object()) {
                report_.problem(keyWhere + " is not an object; skipped");
                continue;
            }
            unknownFields(key, {"time", "name"}, keyWhere);
            // The -1 stays for a name that is null or absent.
            Key k{keyTime(key, keyWhere), -1};
            auto name = key.find("name");
            if (name != key.end() && !name->is_null()) {
                if (!name->is_string()) {
                    report_.problem(keyWhere + ": field 'name' should be a string or null; skipped");
                    continue;
                }
                k.placeholder = data_.internPlaceholder(name->get<std::string>());
                // A name that no skin fills is reported, but the key is kept, since dropping it
                // would leave the previous attachment showing.
                if (!anySkinHas(out.slot, k.placeholder)) {
                    report_.problem(keyWhere + ": attachment " + quote(name->get<std::string>()) + " is in no skin");
                }
            }
            raw.push_back(k);
        }
        if (raw.empty()) return false;
        sortKeys(raw, where);
        for (const Key& k : raw) {
            out.times.push_back(k.time);
            out.placeholders.push_back(k.placeholder);
        }
        return true;
    }

    static int lookUp(const std::unordered_map<std::string, int>& index, const std::string& name) {
        auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }
    int findBone(const std::string& name) const { return lookUp(boneIds_, name); }
    int findSlot(const std::string& name) const { return lookUp(slotIds_, name); }

    // The skeleton and the report belong to the caller and must outlive the reader.
    SkeletonData& data_;
    float scale_;
    LoadReport& report_;
    // The largest key time met in the current animation; readAnimation resets it.
    float maxTime_ = 0;
    // Name indices while reading (the data's own are built when loading finishes).
    std::unordered_map<std::string, int> boneIds_, slotIds_;
    // Skin names seen so far, so that readSkin can refuse a repeated one.
    std::unordered_set<std::string> skinNames_;
    std::unordered_set<std::uint64_t> skinned_;   // Skin::key of every (slot, placeholder) some skin fills
    std::unordered_map<std::string, int> eventIds_, skinIds_;
    std::unordered_set<std::string> skippedKinds_;   // attachment types already reported as skipped
    std::size_t deformNumbers_ = 0;                  // deform offsets kept so far, against kMaxDeformNumbers
    bool physicsTimelinesReported_ = false;
    // Linked meshes in the order they were read. An entry has its place in the skin only after
    // readSkin has filled it in.
    std::vector<PendingLink> pendingLinks_;
};

}   // namespace

// Returns a skeleton object even for input that cannot be read; the caller learns of problems from
// the report. Both exits call finishLoading, so the result can be used in either case.
std::shared_ptr<SkeletonData> readSkeletonJson(std::string_view text, float scale, LoadReport& report) {
    auto data = std::make_shared<SkeletonData>();
    // The negated comparison also refuses NaN. A scale of 0 would flatten lengths to nothing, so 1
    // takes the place of unusable values.
    if (!(scale > 0) || !std::isfinite(scale)) {
        report.problem("load scale " + std::to_string(scale) + " is not a positive number; 1 is used");
        scale = 1;
    }
    // Set here as well as in readMetadata, which does not run when the file has no usable skeleton
    // section.
    data->metadata.loadScale = scale;
    if (text.size() > kMaxJsonBytes) {
        report.problem("larger than " + std::to_string(kMaxJsonBytes) + " bytes; not read");
        data->finishLoading();
        return data;
    }
    json root;
    PartialDocument document(root);
    // A false result covers both a syntax error and the depth limit. In either case the tree holds
    // what came before, and reading goes on with it.
    if (!json::sax_parse(text.begin(), text.end(), &document)) {
        if (document.tooDeep()) {
            report.problem("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; reading what came before");
        } else {
            report.problem("not valid JSON (truncated or malformed) at byte " + std::to_string(document.errorAt()) +
                           "; reading what came before");
        }
        // Must run before the Reader, which would otherwise take a half-read bone or animation for
        // a whole one.
        document.dropIncomplete();
    }
    // A root still null means that nothing was stored before the parser stopped, or that the text
    // was just null.
    if (!root.is_null()) Reader(*data, scale, report).read(root);
    else report.problem("empty file");
    data->finishLoading();
    return data;
}

}   // namespace skel
