/*
 * Maps the data enumerations to their member names and back by walking one table per enumeration.
 * Lookups take the first match, so the earlier entry decides if a value or name is repeated. A
 * value or name absent from the table gives null or nullopt, which callers must test.
 */
#pragma once
// Name tables of the data enumerations, for reading designer data by member name.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameEnums.h"
#include "game/core/StatsModifier.h"

template <class E>
struct EnumName {
  E value;
  const char* name;
};

// There is no general body: an enumeration without its own specialization fails at link time.
template <class E>
const std::vector<EnumName<E>>& EnumNames();

// Defined in GameEnums.cpp.
template <>
const std::vector<EnumName<WeaponEnum>>& EnumNames<WeaponEnum>();
template <>
const std::vector<EnumName<PowerUpID>>& EnumNames<PowerUpID>();
template <>
const std::vector<EnumName<EnemyID>>& EnumNames<EnemyID>();
template <>
const std::vector<EnumName<SkinID>>& EnumNames<SkinID>();
template <>
const std::vector<EnumName<HammerID>>& EnumNames<HammerID>();
template <>
const std::vector<EnumName<SwordID>>& EnumNames<SwordID>();
template <>
const std::vector<EnumName<GloveID>>& EnumNames<GloveID>();
template <>
const std::vector<EnumName<TypeShop>>& EnumNames<TypeShop>();
template <>
const std::vector<EnumName<TypeMisson>>& EnumNames<TypeMisson>();
template <>
const std::vector<EnumName<StatsModifierType>>& EnumNames<StatsModifierType>();

template <class E>
const char* EnumToName(E v) {
  for (const auto& e : EnumNames<E>())
    if (e.value == v) return e.name;
  return nullptr;
}

template <class E>
std::optional<E> EnumFromName(const std::string& name) {
  for (const auto& e : EnumNames<E>())
    if (name == e.name) return e.value;
  return std::nullopt;
}

// Compares as long long, so 4294967296 is refused instead of being cut down to 0 by a cast to a
// 32-bit enumeration.
template <class E>
std::optional<E> EnumFromInt(long long v) {
  for (const auto& e : EnumNames<E>())
    if (static_cast<long long>(e.value) == v) return e.value;
  return std::nullopt;
}
