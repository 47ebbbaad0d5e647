/*
 * Keeps the maps from names to list indices. Reading interns placeholder names one at a time;
 * finishLoading then builds the other maps from the filled lists. Until it has run, the find
 * methods return -1, and later changes to a list do not reach its map.
 */
#include "skeleton/skeleton_data.h"

namespace skel {

namespace {

template <class T>
void indexByName(const std::vector<T>& items, std::unordered_map<std::string, int>& index) {
    index.clear();
    // try_emplace keeps the first entry, so with two bones of one name at 2 and 5 a lookup gives
    // 2.
    for (std::size_t i = 0; i < items.size(); ++i) index.try_emplace(items[i].name, static_cast<int>(i));
}

int lookUp(const std::unordered_map<std::string, int>& index, std::string_view name) {
    auto it = index.find(std::string(name));
    return it == index.end() ? -1 : it->second;
}

}   // namespace

int SkeletonData::findBone(std::string_view name) const { return lookUp(boneIds_, name); }
int SkeletonData::findSlot(std::string_view name) const { return lookUp(slotIds_, name); }
int SkeletonData::findSkin(std::string_view name) const { return lookUp(skinIds_, name); }
int SkeletonData::findAnimation(std::string_view name) const { return lookUp(animationIds_, name); }
int SkeletonData::findEvent(std::string_view name) const { return lookUp(eventIds_, name); }

bool Attachment::linked() const {
    for (const AttachmentImage& i : images) {
        if (i.linked) return true;
    }
    return false;
}


int SkeletonData::internPlaceholder(const std::string& name) {
    // The id is the list's size before the push, so placeholderNames[id] is the name.
    auto [it, added] = placeholderIds_.try_emplace(name, static_cast<int>(placeholderNames.size()));
    if (added) placeholderNames.push_back(name);
    return it->second;
}

void SkeletonData::finishLoading() {
    indexByName(bones, boneIds_);
    indexByName(slots, slotIds_);
    indexByName(skins, skinIds_);
    indexByName(animations, animationIds_);
    indexByName(events, eventIds_);
    // Needs skinIds_ built above; stays -1 without such a skin.
    defaultSkin_ = findSkin("default");
}

}   // namespace skel
