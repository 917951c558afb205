/*
 * Gives the model's condition as one of six exclusive values.
 */
#pragma once

namespace quillmere {

enum class QuillmereStatus {
    unlocked,
    locked,
    temporarilyUnlocked,
    needsCheck,
    targetMissing,
    permissionRequired
};

} // namespace quillmere
