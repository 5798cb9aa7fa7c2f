/*
 * Gathers the recipes of seven drawing families into one map on the first call and returns that
 * same map from then on.
 */
#include "tools/assetgen/Recipes.h"

namespace assetgen {

const Recipes& allRecipes() {
    static const Recipes recipes = [] {
        Recipes all;
        addJewelRecipes(all);
        addEffectRecipes(all);
        addGameInterfaceRecipes(all);
        addButtonRecipes(all);
        addScreenRecipes(all);
        addHelpPageRecipes(all);
        addPromotionRecipes(all);
        return all;
    }();
    return recipes;
}

}  // namespace assetgen
