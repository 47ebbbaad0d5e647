/*
 * Turns the JSON text of a skeleton into a SkeletonData, keeping whatever can be read and
 * reporting the rest as problems. readSkeletonJson feeds the text to PartialDocument, whose JSON
 * tree stays usable after a syntax error, and Reader then walks that tree. Bones, slots, skins and
 * animations are read in that order, because later sections name earlier ones and the names are
 * resolved through indices filled on the way. Timeline keys are first collected raw, then sorted,
 * and only then turned into curve segments, since a segment needs both of its end keys.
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

namespace skel {

namespace {

using json = nlohmann::json;

// Builds the document from parser events with an explicit stack (no recursion), refuses
// nesting past kMaxJsonDepth and, on a syntax error, keeps what was built before it. The item
// that was open at the second level (one bone, one slot, one skin, one animation) is incomplete
// then and is removed, so only whole items survive a truncation.
class PartialDocument : public nlohmann::json_sax<json> {
public:
    // The tree is built directly in the caller's json, which must outlive this object and start
    // out null: a root that is still null after parsing is how the caller recognises that nothing
    // was read.
    explicit PartialDocument(json& root) : root_(root) {}

    bool null() override { return place(json(nullptr)); }
    bool boolean(bool v) override { return place(json(v)); }
    bool number_integer(number_integer_t v) override { return place(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return place(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return place(json(v)); }
    bool string(string_t& v) override { return place(json(std::move(v))); }
    // JSON text has no binary values; the library raises this event for its binary formats. The
    // override exists because the interface is abstract.
    bool binary(binary_t&) override { return place(json(nullptr)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    // The parser reports a key and its value as separate events, so the key waits here until
    // insert() or open() uses it.
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // Returning false ends the parse without an exception. The containers still open stay on
    // stack_, which is what dropIncomplete() works from.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        errorAt_ = position;
        return false;
    }

    std::size_t errorAt() const { return errorAt_; }
    bool tooDeep() const { return tooDeep_; }

    // After a failed parse: drops the incomplete item open at the third level.
    void dropIncomplete() {
        // stack_[0] is the root, stack_[1] a section such as "bones", stack_[2] the item being
        // built. With fewer than three open, no item was cut in half: a break between two bones
        // leaves the finished ones in place, and an error after the closing root brace leaves the
        // stack empty and the whole document kept.
        if (stack_.size() < 3) return;
        json& owner = *stack_[1];
        // An array grows at its end, so the open item is the last element.
        if (owner.is_array() && !owner.empty()) owner.erase(owner.size() - 1);
        else if (owner.is_object()) owner.erase(placedUnder_[2]);
    }

private:
    bool place(json&& v) {
        insert(std::move(v));
        return true;
    }

    // Puts a value where the parser currently stands (root, end of the open array, or the pending
    // key of the open object) and returns its address in the tree, which open() pushes onto the
    // stack.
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
        // A repeated key overwrites the earlier value, so the last one in the text wins.
        json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }

    bool open(json&& container) {
        // Refused before anything is inserted, so the stack still describes the enclosing
        // containers and dropIncomplete() can remove the item that held the excessive nesting. The
        // parser does not call parse_error() for a handler that returns false, hence the separate
        // flag.
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            tooDeep_ = true;
            return false;
        }
        const bool inObject = !stack_.empty() && stack_.back()->is_object();
        // The key is copied before any inner key event can replace it. Containers in an array get
        // an empty entry, so that placedUnder_ and stack_ keep the same length and index.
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
    // Parallel to stack_: both are pushed in open() and popped in close().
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
    // The limit is tested on the double, before the cast. For example 1e39 is a finite double but
    // exceeds the largest float, about 3.4e38, and is refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// from_chars stops at the first character that is not part of the number, so "3.8.99" gives 3.
// Text that does not begin with a number gives -1, which readCurveTimeline() takes as an unknown
// version.
int majorVersion(const std::string& version) {
    int major = 0;
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), major);
    return ec == std::errc() && end != version.data() ? major : -1;
}

std::optional<Color4f> parseHexColor(const std::string& text) {
    // Six digits are r, g, b and leave alpha at its initial 1; eight digits include alpha. For
    // example "ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        // Both digits must be consumed. Without the end check "1g" would pass as 1, because
        // from_chars succeeds on the leading digit.
        if (ec != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color4f{channels[0], channels[1], channels[2], channels[3]};
}

// The curve given on a key, before it is turned into control points for its segment.
struct KeyCurve {
    // Normalised holds one set of four numbers, as fractions of the segment's time span and value
    // change, shared by all values of the key. Absolute holds four numbers per value in the
    // timeline's own units, value after value, so c[4 * v] starts the set of value v.
    enum class Kind { Linear, Stepped, Normalised, Absolute } kind = Kind::Linear;
    float c[4 * CurveTimeline::kMaxValues] = {};
};

// The curve travels with its key through sorting; it describes the segment towards whichever key
// follows once the order is final.
struct RawKey {
    float time = 0;
    float values[CurveTimeline::kMaxValues] = {};
    KeyCurve curve;
};

class Reader {
public:
    Reader(SkeletonData& data, float scale, LoadReport& report) : data_(data), scale_(scale), report_(report) {}

    // The order of the calls matters. The version from the metadata decides how curves are read,
    // bones must be indexed before slots name them, slots before skins, and skins before the setup
    // and animation checks that ask anySkinHas().
    void read(const json& root) {
        if (!root.is_object()) {
            report_.problem("the top level is not an object");
            return;
        }
        unknownFields(root, {"skeleton", "bones", "slots", "skins", "animations", "ik", "transform", "path", "events"},
                      "the top level");
        if (const json* meta = member(root, "skeleton", json::value_t::object, "the top level")) readMetadata(*meta);
        for (const char* constraint : {"ik", "transform", "path"}) {
            auto it = root.find(constraint);
            if (it != root.end() && !it->empty()) {
                report_.problem(std::string(constraint) + " constraints are not supported and are ignored");
            }
        }
        if (const json* bones = member(root, "bones", json::value_t::array, "the top level")) readBones(*bones);
        if (const json* slots = member(root, "slots", json::value_t::array, "the top level")) readSlots(*slots);
        // Looked up without member(), because skins may be an object or an array; readSkins()
        // tells the two apart and reports any other type.
        auto skins = root.find("skins");
        if (skins != root.end()) readSkins(*skins);
        // A slot's setup attachment can only be checked here, since slots are read before skins.
        // The slot keeps its placeholder even when no skin fills it; the problem is just reported.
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
        // The types are compared exactly. That suits the objects and arrays requested here;
        // numbers have three distinct types in nlohmann::json, so number() tests is_number()
        // instead.
        if (it->type() != type) {
            report_.problem(where + ": field " + quote(key) + " has the wrong type");
            return nullptr;
        }
        return &*it;
    }

    // An absent field gives the fallback silently; a wrong type or a value that does not fit a
    // float gives it with a report. The result is therefore finite as long as the fallback is,
    // which the time comparisons in sortKeys() depend on.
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

    // A null value counts as a wrong type and is reported, so callers that accept null, such as
    // the slot attachment, test for it first.
    std::optional<std::string> text(const json& object, const char* key, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return std::nullopt;
        if (!it->is_string()) {
            report_.problem(where + ": field " + quote(key) + " should be a string");
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // An absent, mistyped or malformed colour yields a default-constructed Color4f; the last two
    // are reported.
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
        // The position in the array identifies the entry in messages until its name is known.
        const std::string index = std::string(kind) + " #" + std::to_string(i);
        if (!item.is_object()) {
            report_.problem(index + " is not an object; skipped");
            return std::nullopt;
        }
        std::optional<std::string> name = text(item, "name", index);
        if (!name) {
            report_.problem(index + " has no name; skipped");
        } else if (known && known->count(*name) > 0) {
            // The first definition wins, as references may already have been resolved to it. An
            // entry that was itself skipped never entered the index, so a later one with the same
            // name is accepted.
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
        m.version = text(meta, "spine", where).value_or("");
        // Lengths and positions take the load scale here, as they do for bones and attachments;
        // with a scale of 0.5, a width of 200 is stored as 100.
        m.x = number(meta, "x", 0, where) * scale_;
        m.y = number(meta, "y", 0, where) * scale_;
        m.width = number(meta, "width", 0, where) * scale_;
        m.height = number(meta, "height", 0, where) * scale_;
        // Bounds count only when the file states an origin and a positive size. The fallback of 0
        // for width and height makes an absent size fail this test.
        m.hasBounds = meta.contains("x") && meta.contains("y") && m.width > 0 && m.height > 0;
        m.fps = number(meta, "fps", 30, where);
        m.loadScale = scale_;
    }

    // Fills data_.bones so that a parent precedes its children, which lets bones be processed in
    // one forward pass. Positions in the array and in data_.bones differ once an entry has been
    // skipped, so other sections must go through findBone().
    void readBones(const json& bones) {
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const json& b = bones[i];
            const std::optional<std::string> name = itemName(b, "bone", i, &boneIds_);
            if (!name) continue;
            const std::string where = "bone " + quote(*name);
            unknownFields(b, {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "shearX", "shearY",
                              "transform", "inherit", "skin", "color", "icon", "visible"},
                          where);
            BoneData bone;
            bone.name = *name;
            if (const std::optional<std::string> parent = text(b, "parent", where)) {
                // The bone is not indexed yet, so naming itself as parent fails just like naming a
                // later bone. Skipping it also skips its descendants, because they will not find
                // their parent either.
                bone.parent = findBone(*parent);
                if (bone.parent < 0) {
                    report_.problem(where + ": parent " + quote(*parent) + " is not an earlier bone; skipped");
                    continue;
                }
            } else if (b.contains("parent") && !b["parent"].is_null()) {
                continue;   // wrong type, already reported: placing it at the root would misdraw it
            }
            // The load scale applies to the length and offsets; rotation, scale factors and shear
            // are independent of the unit and stay as given.
            bone.length = number(b, "length", 0, where) * scale_;
            bone.x = number(b, "x", 0, where) * scale_;
            bone.y = number(b, "y", 0, where) * scale_;
            bone.rotation = number(b, "rotation", 0, where);
            bone.scaleX = number(b, "scaleX", 1, where);
            bone.scaleY = number(b, "scaleY", 1, where);
            bone.shearX = number(b, "shearX", 0, where);
            bone.shearY = number(b, "shearY", 0, where);
            // Two field names for the same setting; "inherit" takes precedence when both are
            // present.
            const char* inheritKey = b.contains("inherit") ? "inherit" : "transform";
            if (const std::optional<std::string> mode = text(b, inheritKey, where)) {
                if (*mode == "onlyTranslation") {
                    bone.inherit = Inherit::OnlyTranslation;
                } else if (*mode != "normal") {
                    report_.problem(where + ": inherit mode " + quote(*mode) + " is not supported; drawn as normal");
                }
            }
            // Must come before the push_back: the current size is the index the bone is about to
            // get, and the name is still intact because the bone has not been moved yet.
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
            // A missing or mistyped bone ends up as -1 as well, so a single check rejects every
            // slot that has no bone to follow.
            slot.bone = bone ? findBone(*bone) : -1;
            if (slot.bone < 0) {
                report_.problem(where + ": bone " + quote(bone.value_or("")) + " is unknown; skipped");
                continue;
            }
            slot.color = color(s, "color", where);
            if (s.contains("dark")) report_.problem(where + ": two-colour tinting is not supported; ignored");
            // contains() has to come first, since operator[] on a const json requires the key to
            // exist. A null attachment is valid and leaves the slot with its default placeholder.
            if (s.contains("attachment") && !s["attachment"].is_null()) {
                if (const std::optional<std::string> attachment = text(s, "attachment", where)) {
                    // Interning turns the name into an index, so slots, skins and attachment
                    // timelines can refer to the same placeholder by number.
                    slot.setupPlaceholder = data_.internPlaceholder(*attachment);
                }
            }
            if (const std::optional<std::string> blend = text(s, "blend", where)) {
                if (*blend == "additive") slot.blend = eng::BlendMode::Additive;
                else if (*blend == "multiply") slot.blend = eng::BlendMode::Multiply;
                else if (*blend == "screen") slot.blend = eng::BlendMode::Screen;
                else if (*blend != "normal") report_.problem(where + ": unknown blend mode " + quote(*blend));
            }
            // As with bones, the index is taken before the slot is moved into the list.
            slotIds_.emplace(slot.name, static_cast<int>(data_.slots.size()));
            data_.slots.push_back(std::move(slot));
        }
    }

    // --- skins ------------------------------------------------------------------------------------

    bool anySkinHas(int slot, int placeholder) const { return skinned_.count(Skin::key(slot, placeholder)) > 0; }

    // Accepts both layouts: an object that maps each skin name to its slots, and an array of
    // objects with "name" and "attachments". Both end in readSkin(), which also refuses
    // duplicates; that is why itemName() gets no index of known names here.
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
                unknownFields(s, {"name", "attachments", "bones", "ik", "transform", "path", "color"}, where);
                // A skin without attachments is still stored, so its name exists in the data. The
                // empty object is static so that the reference handed to readSkin() needs no copy
                // of a real one.
                static const json kEmpty = json::object();
                const json* attachments = member(s, "attachments", json::value_t::object, where);
                readSkin(*name, attachments ? *attachments : kEmpty, where);
            }
        } else {
            report_.problem("the top level: field 'skins' has the wrong type");
        }
    }

    void readSkin(const std::string& name, const json& bySlot, const std::string& where) {
        // The insertion doubles as the duplicate test: second is false when the name was already
        // there.
        if (!skinNames_.insert(name).second) {
            report_.problem(where + " is defined twice; the second is skipped");
            return;
        }
        Skin skin;
        skin.name = name;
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
                // Skipped attachments add no entry to the skin and none to skinned_, so a slot or
                // key that refers to one is later reported as being in no skin.
                if (attachment >= 0) {
                    const std::uint64_t key = Skin::key(slot, data_.internPlaceholder(it.key()));
                    // The skin stores an index into data_.attachments, which is one list shared by
                    // all skins. The key combines slot and placeholder, so one placeholder name
                    // can mean different attachments in different slots.
                    skin.attachments[key] = attachment;
                    skinned_.insert(key);
                }
            }
        }
        data_.skins.push_back(std::move(skin));
    }

    // The index of the new attachment, or -1 when it is skipped.
    int readAttachment(const std::string& placeholder, const json& a, const std::string& where) {
        if (!a.is_object()) {
            report_.problem(where + " is not an object; skipped");
            return -1;
        }
        // A missing type means a region, the one kind that is read.
        const std::string type = text(a, "type", where).value_or("region");
        if (type != "region") {
            report_.problem(where + ": " + quote(type) + " attachments are not supported; skipped");
            return -1;
        }
        unknownFields(a, {"type", "name", "path", "x", "y", "scaleX", "scaleY", "rotation", "width", "height", "color"},
                      where);
        RegionAttachment r;
        // The names fall back step by step: placeholder, then "name", then "path" for the region.
        // An entry "hand" with name "hand-open" and no path gets the name and region "hand-open";
        // adding the path "fx/hand" changes just the region.
        r.name = text(a, "name", where).value_or(placeholder);
        r.regionName = text(a, "path", where).value_or(r.name);
        r.x = number(a, "x", 0, where) * scale_;
        r.y = number(a, "y", 0, where) * scale_;
        r.scaleX = number(a, "scaleX", 1, where);
        r.scaleY = number(a, "scaleY", 1, where);
        r.rotation = number(a, "rotation", 0, where);
        r.width = number(a, "width", 0, where) * scale_;
        r.height = number(a, "height", 0, where) * scale_;
        r.color = color(a, "color", where);
        data_.attachments.push_back(std::move(r));
        return static_cast<int>(data_.attachments.size()) - 1;
    }

    // --- animations -----------------------------------------------------------------------------

    void readAnimations(const json& animations) {
        // Members come in key order, not file order, because nlohmann::json sorts them; animations
        // are therefore stored sorted by name.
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
        unknownFields(a, {"bones", "slots", "ik", "transform", "path", "deform", "attachments", "drawOrder", "draworder",
                          "events"},
                      where);
        // Reset for each animation. keyTime() and noteKeyTimes() raise it while the timelines are
        // read, and the result becomes the duration, so the assignment at the end must follow all
        // of them.
        maxTime_ = 0;
        for (const char* unsupported : {"ik", "transform", "path", "deform", "attachments", "drawOrder", "draworder"}) {
            auto it = a.find(unsupported);
            if (it != a.end() && !it->empty()) {
                report_.problem(where + ": " + quote(unsupported) + " timelines are not supported; ignored");
            }
        }
        // Events and draw order are not played but can outlast the other timelines. With the last
        // bone key at 1.2 and an event at 1.5, the duration is 1.5.
        for (const char* timed : {"drawOrder", "draworder", "events"}) {
            auto it = a.find(timed);
            if (it != a.end()) noteKeyTimes(*it);
        }
        if (const json* bones = member(a, "bones", json::value_t::object, where)) readBoneTimelines(animation, *bones, where);
        if (const json* slots = member(a, "slots", json::value_t::object, where)) readSlotTimelines(animation, *slots, where);
        animation.duration = maxTime_;
    }

    // Counts the key times of a timeline this reader does not play towards the duration.
    void noteKeyTimes(const json& keys) {
        if (!keys.is_array()) return;
        for (const json& key : keys) {
            if (!key.is_object()) continue;
            auto t = key.find("time");
            float time = 0;
            // Times that are missing, mistyped or too large are passed over silently, and negative
            // ones cannot raise the maximum, which starts at 0.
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
                    // The value count given here governs the rest of the path: how many values
                    // each key supplies and how long a curve array in absolute units must be.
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
                // False means that there is no usable key, so the timeline is dropped and an empty
                // one is never stored.
                if (!readCurveTimeline(*it, timeline.property, timeline.curve, timelineWhere)) continue;
                // Scaling waits until the curve is complete. Key values and control points are all
                // in the file's unit up to here, and scaleValues() multiplies both together;
                // scaling the keys alone would distort the bezier segments. Rotation and scale
                // values do not depend on the load scale.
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
                    if (readAttachmentTimeline(*it, timeline, timelineWhere)) animation.attachments.push_back(std::move(timeline));
                } else if (kind == "color" || kind == "rgba") {
                    SlotColorTimeline timeline;
                    timeline.slot = slot;
                    if (readColorTimeline(*it, timeline.curve, timelineWhere)) animation.colors.push_back(std::move(timeline));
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
        // Runs for a key even if its caller discards it afterwards, so an attachment key with a
        // mistyped name still counts towards the duration.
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
        // The field comes in three forms: a string names a curve type, a number starts four
        // sibling fields, and an array holds all control points. Whatever cannot be read leaves
        // the segment linear.
        if (curve.is_string()) {
            const std::string name = curve.get<std::string>();
            if (name == "stepped") given.kind = KeyCurve::Kind::Stepped;
            else if (name != "linear") report_.problem(where + ": unknown curve " + quote(name) + "; read as linear");
            return given;
        }
        if (curve.is_number()) {
            // cx1 here, cy1, cx2, cy2 in the siblings c2, c3, c4.
            given.kind = KeyCurve::Kind::Normalised;
            // Omitted siblings fall back to 0, 1 and 1, so a key with just "curve": 0.25 gives the
            // control points (0.25, 0) and (1, 1).
            given.c[0] = number(key, "curve", 0, where);
            given.c[1] = number(key, "c2", 0, where);
            given.c[2] = number(key, "c3", 1, where);
            given.c[3] = number(key, "c4", 1, where);
            return given;
        }
        if (curve.is_array()) {
            const std::size_t n = curve.size();
            // With two values, eight numbers are absolute and four are normalised and shared by
            // both. With one value both forms have four numbers, so the length cannot decide and
            // absoluteFour does.
            const std::size_t perValue = 4 * static_cast<std::size_t>(valueCount);
            KeyCurve::Kind kind;
            if (n == perValue && (valueCount > 1 || absoluteFour)) kind = KeyCurve::Kind::Absolute;
            else if (n == 4) kind = KeyCurve::Kind::Normalised;
            else {
                report_.problem(where + ": a curve of " + std::to_string(n) + " numbers does not fit; read as linear");
                return given;
            }
            // n is now 4 or perValue, at most 16, so the writes stay within given.c. An array of
            // any other length has already been turned away.
            for (std::size_t i = 0; i < n; ++i) {
                if (!asFloat(curve[i], given.c[i])) {
                    report_.problem(where + ": the curve holds something other than numbers; read as linear");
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
        // Checked first so that a problem is reported only when the order really changes. Keys
        // with equal times keep their file order, which the stable sort guarantees.
        if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
            report_.problem(where + ": keys are not in time order; sorted");
            std::stable_sort(keys.begin(), keys.end(), earlier);
        }
    }

    bool readCurveTimeline(const json& keys, BoneProperty property, CurveTimeline& out, const std::string& where) {
        if (!keys.is_array()) {
            report_.problem(where + " is not an array of keys; skipped");
            return false;
        }
        const int valueCount = out.valueCount();
        // The version settles how four numbers on a rotation key are read. [0.25, 0, 0.75, 1] is a
        // set of fractions under major version 3, but times and angles under 4.
        const int major = majorVersion(data_.metadata.version);
        std::vector<RawKey> raw;
        raw.reserve(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& key = keys[i];
            // Messages use the position in the file's array, which can differ from the position in
            // raw after a skipped key or a sort.
            const std::string keyWhere = where + " key #" + std::to_string(i);
            if (!key.is_object()) {
                report_.problem(keyWhere + " is not an object; skipped");
                continue;
            }
            RawKey k;
            k.time = keyTime(key, keyWhere);
            bool absoluteFour = major >= 4;
            if (property == BoneProperty::Rotate) {
                unknownFields(key, {"time", "angle", "value", "curve", "c2", "c3", "c4"}, keyWhere);
                const bool newerName = key.contains("value");
                // The angle may be stored under either name; "value" is preferred when both are
                // there.
                k.values[0] = number(key, newerName ? "value" : "angle", 0, keyWhere);
                // Without a readable version, the field name is the remaining clue: a key that
                // uses "value" has its four numbers taken as absolute. This is decided per key and
                // matters for rotation alone, as two-value timelines are told apart by array
                // length.
                if (major < 0) absoluteFour = newerName;
            } else {
                unknownFields(key, {"time", "x", "y", "curve", "c2", "c3", "c4"}, keyWhere);
                // An omitted axis must have no effect, which means a factor of 1 for scale and an
                // offset of 0 for translation.
                const float neutral = property == BoneProperty::Scale ? 1.0f : 0.0f;
                k.values[0] = number(key, "x", neutral, keyWhere);
                k.values[1] = number(key, "y", neutral, keyWhere);
            }
            k.curve = readCurve(key, valueCount, absoluteFour, keyWhere);
            raw.push_back(k);
        }
        return buildCurveTimeline(raw, out, where);
    }

    // The timeline passed in must hold four values per key: four are filled in below, and
    // buildCurveTimeline() takes its count from the timeline.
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
            const Color4f c = color(key, key.contains("rgba") ? "rgba" : "color", keyWhere);
            k.values[0] = c.r;
            k.values[1] = c.g;
            k.values[2] = c.b;
            k.values[3] = c.a;
            // The last flag has no effect with four values: sixteen numbers are absolute, and four
            // are normalised and shared by all channels.
            k.curve = readCurve(key, 4, false, keyWhere);
            raw.push_back(k);
        }
        return buildCurveTimeline(raw, out, where);
    }

    // Adds the sorted keys first and the segments second, because a normalised curve is converted
    // using the time and values of the key after it. Returns false, leaving the timeline
    // untouched, when there are no keys.
    bool buildCurveTimeline(std::vector<RawKey>& raw, CurveTimeline& out, const std::string& where) {
        if (raw.empty()) return false;
        sortKeys(raw, where);
        const int n = out.valueCount();
        for (const RawKey& k : raw) out.addKey(k.time, k.values);
        // Stops one short of the end: the last key has no following key, so a curve given on it is
        // ignored. The condition is written as i + 1 < size to avoid subtracting from an unsigned
        // size.
        for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
            const KeyCurve& given = raw[i].curve;
            const float t0 = raw[i].time, t1 = raw[i + 1].time;
            switch (given.kind) {
            case KeyCurve::Kind::Linear:
                // addKey() already starts each key with a linear curve.
                break;
            case KeyCurve::Kind::Stepped:
                out.setStepped(i);
                break;
            case KeyCurve::Kind::Normalised:
                for (int v = 0; v < n; ++v) {
                    const float v0 = raw[i].values[v], v1 = raw[i + 1].values[v];
                    // Fractions are applied to the segment's span. From (1, 10) to (3, 30), the
                    // curve 0.25, 0, 0.75, 1 gives (1 + 0.25 * 2, 10) = (1.5, 10) and (1 + 0.75 *
                    // 2, 10 + 20) = (2.5, 30). Each value gets its own points, since v0 and v1
                    // differ between values.
                    out.setBezier(i, v, t0 + given.c[0] * (t1 - t0), v0 + given.c[1] * (v1 - v0),
                                  t0 + given.c[2] * (t1 - t0), v0 + given.c[3] * (v1 - v0));
                }
                break;
            case KeyCurve::Kind::Absolute:
                for (int v = 0; v < n; ++v) {
                    // Already in time and value units, so the numbers are passed on as they are.
                    // For a translation, c[0..3] belongs to x and c[4..7] to y.
                    out.setBezier(i, v, given.c[4 * v], given.c[4 * v + 1], given.c[4 * v + 2], given.c[4 * v + 3]);
                }
                break;
            }
        }
        return true;
    }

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
            // -1 stands for no attachment. It remains when "name" is null or absent, which makes
            // such a key meaningful rather than an error.
            Key k{keyTime(key, keyWhere), -1};
            auto name = key.find("name");
            if (name != key.end() && !name->is_null()) {
                if (!name->is_string()) {
                    report_.problem(keyWhere + ": field 'name' should be a string or null; skipped");
                    // The key is dropped instead of being kept with -1, which would read as a
                    // request for no attachment.
                    continue;
                }
                k.placeholder = data_.internPlaceholder(name->get<std::string>());
                // Needs the skins to have been read. A name that no skin fills is reported, but
                // its key is kept.
                if (!anySkinHas(out.slot, k.placeholder)) {
                    report_.problem(keyWhere + ": attachment " + quote(name->get<std::string>()) + " is in no skin");
                }
            }
            raw.push_back(k);
        }
        if (raw.empty()) return false;
        sortKeys(raw, where);
        for (const Key& k : raw) {
            // times and placeholders are parallel arrays and must grow together.
            out.times.push_back(k.time);
            out.placeholders.push_back(k.placeholder);
        }
        return true;
    }

    // Uses find() because operator[] would insert unknown names with index 0, making them look
    // like the first bone or slot.
    static int lookUp(const std::unordered_map<std::string, int>& index, const std::string& name) {
        auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }
    int findBone(const std::string& name) const { return lookUp(boneIds_, name); }
    int findSlot(const std::string& name) const { return lookUp(slotIds_, name); }

    // Both references belong to the caller and must outlive the reader, which fills them in place.
    SkeletonData& data_;
    float scale_;
    LoadReport& report_;
    float maxTime_ = 0;
    // Name indices while reading (the data's own are built when loading finishes).
    std::unordered_map<std::string, int> boneIds_, slotIds_;
    // Names from both skin layouts, used by readSkin() to refuse a second definition.
    std::unordered_set<std::string> skinNames_;
    std::unordered_set<std::uint64_t> skinned_;   // Skin::key of every (slot, placeholder) some skin fills
};

}  // namespace

// Returns a SkeletonData even when the input is unusable; failures show up in the report, and the
// data then holds whatever was read, possibly nothing. finishLoading() runs on every path before
// the data is handed out.
std::shared_ptr<SkeletonData> readSkeletonJson(std::string_view text, float scale, LoadReport& report) {
    auto data = std::make_shared<SkeletonData>();
    // Written as !(scale > 0) so that NaN is caught too, since every comparison with it is false.
    // Infinity passes that test and needs the isfinite() check.
    if (!(scale > 0) || !std::isfinite(scale)) {
        report.problem("load scale " + std::to_string(scale) + " is not a positive number; 1 is used");
        scale = 1;
    }
    // Set here as well as in readMetadata(), because a file may lack the "skeleton" section or be
    // rejected before it is read.
    data->metadata.loadScale = scale;
    // Checked before parsing, so an oversized text never gets as far as building a tree.
    if (text.size() > kMaxJsonBytes) {
        report.problem("larger than " + std::to_string(kMaxJsonBytes) + " bytes; not read");
        data->finishLoading();
        return data;
    }
    json root;
    PartialDocument document(root);
    if (!json::sax_parse(text.begin(), text.end(), &document)) {
        // sax_parse() returns false both for a syntax error and when the handler stops it. The
        // depth flag is tested first because errorAt() is set for syntax errors alone.
        if (document.tooDeep()) {
            report.problem("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; reading what came before");
        } else {
            report.problem("not valid JSON (truncated or malformed) at byte " + std::to_string(document.errorAt()) +
                           "; reading what came before");
        }
        // Has to run before Reader sees the tree; otherwise a half-read bone or animation would be
        // accepted with defaults in place of its missing fields.
        document.dropIncomplete();
    }
    // Text without any value leaves the root null and gets this message in addition to the syntax
    // error above; a document consisting of just null ends up here too.
    if (!root.is_null()) Reader(*data, scale, report).read(root);
    else report.problem("empty file");
    data->finishLoading();
    return data;
}

}  // namespace skel
