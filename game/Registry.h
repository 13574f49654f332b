#pragma once
// Makes every component type the game's prefabs name known to the prefab loader.
void RegisterGameComponents();
