#pragma once
// Recipes: how each picture and frame of the manifest is drawn. Every drawing file adds its own
// recipes by name; the generator refuses to run when a manifest picture has none or a recipe
// has no manifest line.

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

namespace assetgen {

struct Recipe {
    int width = 0;
    int height = 0;
    std::function<void(cairo_t*)> draw;
};

using Recipes = std::map<std::string, Recipe>;

void addJewelRecipes(Recipes& recipes);
void addEffectRecipes(Recipes& recipes);
void addGameInterfaceRecipes(Recipes& recipes);
void addButtonRecipes(Recipes& recipes);
void addScreenRecipes(Recipes& recipes);
void addHelpPageRecipes(Recipes& recipes);
void addPromotionRecipes(Recipes& recipes);

// Every recipe, built once.
const Recipes& allRecipes();

}  // namespace assetgen
