// Reads a skeleton JSON file into SkeletonData: bones, slots, skins (with the constraints they
// switch on), region, mesh, linked-mesh and path attachments (sequences on regions and meshes),
// IK, transform and path constraints (sorted by their shared `order`), event definitions, and
// animations with rotate / translate / scale / colour / attachment, deform and sequence (under
// `attachments`, or the older `deform`), draw-order, event and constraint timelines. Physics
// constraints and their timelines, clipping, bounding-box and point attachments are read and
// skipped, with one line for each kind. Linked meshes are resolved once every skin is read.
//
// Limits: a mesh has at most 65535 vertices (the draw list's indices are 16-bit), a weighted
// vertex at most 64 influences, a sequence at most 1000 frames, and all deform keys of a file
// together at most 8 Mi offsets. Every index (a triangle's vertex, a weighted vertex's bone, a
// deform key's offset and length, a sequence key's frame, a draw-order slot and place) is
// checked: what breaks one is dropped with a line (the attachment, the key, the constraint).
//
// Untrusted input: the text is size-capped, parsed without exceptions by an event parser that
// keeps what it built before a syntax error (a truncated file keeps its complete leading parts)
// and refuses nesting deeper than kMaxJsonDepth; the reader itself recurses only along the fixed
// shape of the format. Every field's type is checked. A wrong type, an unknown field, a dangling
// name (a slot's bone, a parent, a timeline's bone or slot) or an unsupported feature gives one
// line in the report, and the item, field or key concerned is dropped or takes its default;
// everything else is kept.
//
// Curves: a key's `curve` is absent (linear), "stepped", a number with siblings c2, c3, c4
// (normalised, one curve for all values), or an array. An array of four numbers per value of
// the timeline (8 for translate and scale, 16 for colour) is in absolute time and value units;
// an array of four for a timeline of several values is normalised. Four numbers on a rotation
// are absolute when the file's `skeleton.spine` version is 4 or newer, normalised when it is
// older, and, without a version, absolute exactly when the key gives its angle as `value` (the
// newer name) rather than `angle`.
#pragma once

#include <memory>
#include <string_view>

#include "skeleton/report.h"
#include "skeleton/skeleton_data.h"

namespace skel {

inline constexpr std::size_t kMaxJsonBytes = 16u << 20;
inline constexpr int kMaxJsonDepth = 32;

// `scale` multiplies every length (bone positions and lengths, attachment placement and size,
// translations, the metadata bounds). Never null.
std::shared_ptr<SkeletonData> readSkeletonJson(std::string_view text, float scale, LoadReport& report);

}   // namespace skel
