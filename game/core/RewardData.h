#pragma once
// The stage reward curve R(C) = baseReward + growth x step(C)^kReward and the multipliers
// that derive the gift and mission rewards from it.
struct RewardData {
  float baseReward = 150.f;
  float growth = 100.f;
  float kReward = 2.f;
  float kMission = 3.f;
  float kgift = 20.f;
};
