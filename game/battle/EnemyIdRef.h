#pragma once
// The battle code only stores and compares species ids; the enumeration with its values is
// the static catalogue's. An opaque declaration keeps this folder independent of its header.
#include <cstdint>

enum class EnemyID : int32_t;

inline int ToInt(EnemyID id) { return static_cast<int>(id); }
