#pragma once
// A real game scene for the benchmarks, built headless as the launcher builds it: the generated
// assets and sprite sheets, the globals the start-up derives from the frame, a settings store in a
// temporary directory, then GameScene::scene() with its drop-in played out. `playMove` deals a board
// with every kind of special jewel and plays a line through a row thunder, so the frame that follows
// shows the interface, the overlays of the specials, the thunder's beams and score labels in flight.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "app/Resources.h"
#include "board/GameScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/core/Director.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

namespace bench {

class PlayedGameScene final {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit PlayedGameScene(engine::Size frame) {
        engine::Log::setEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "glintmere-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) directory_ = pattern;
        engine::FileUtils& files = engine::FileUtils::shared();
        files.clearSearchPaths();
        files.addSearchPath(GLINTMERE_ASSET_DIR);
        files.setWritablePath(directory_ + "/");
        (void)engine::SettingsStore::shared().open(directory_ + "/");

        engine::Director& director = engine::Director::shared();
        director.reset();
        director.setFrameSize(frame);
        director.setDesignResolutionFixedWidth({640, 960});
        for (const char* sheet : {PACK_SPLIT_FILE, PACK_SPLIT_FILE2}) {
            (void)engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        selectedMode = MODE_CLASSIC;
        isSoundOn = false;
        isMusicOn = false;
        isIpad = isTabletFrame(frame);
        extraSize = engine::Size(0, extraDesignHeight(frame));
        srand48(20240611);

        director.runWithScene(GameScene::scene());
        for (int i = 0; i < 600 && (game() == nullptr || game()->session().gameState == 0); ++i)
            director.step(kFrame);
    }

    ~PlayedGameScene() {
        engine::Director::shared().reset();
        engine::TextureCache::shared().waitForWorker();
        engine::MainQueue::drain();
        engine::AutoreleasePool::shared().drain();
        engine::SettingsStore::shared().close();
        engine::BitmapFont::clearLoadedFonts();
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::TextureCache::shared().removeAllTextures();
        std::error_code ignored;
        if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
    }

    PlayedGameScene(const PlayedGameScene&) = delete;
    PlayedGameScene& operator=(const PlayedGameScene&) = delete;

    [[nodiscard]] GameScene* game() const {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        if (scene == nullptr) return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<GameScene*>(child)) return layer;
        }
        return nullptr;
    }

    // False when the scene is not at rest or the move did not play.
    bool playMove(int framesAfterSwap) {
        GameScene* scene = game();
        if (scene == nullptr || scene->session().gameState != 1 || scene->isBusy) return false;
        // The neutral board: colour (col + 2 * row) % 7, nothing lines up. Specials of every kind on
        // it, and R R* . in row 0 with an R above the gap, so the swap lines up a row thunder.
        static const char* const kColours[] = {"R", "G", "A", "Y", "V", "W", "B"};
        std::vector<std::string> rows;
        for (int row = 0; row < 8; ++row) {
            std::string text;
            for (int col = 0; col < 8; ++col) {
                std::string token = kColours[(col + 2 * row) % 7];
                if (row == 0 && col == 1) token = "Rh";
                if (row == 1 && col == 2) token = "R";
                if ((row == 5 && col == 1) || (row == 2 && col == 6)) token += "v";
                if ((row == 6 && col == 4) || (row == 4 && col == 0)) token += "b";
                if (row == 3 && col == 6) token += "h";
                if (row == 7 && col == 3) token = "M";
                text += (col == 0 ? "" : " ") + token;
            }
            rows.push_back(text);
        }
        if (scene->setBoard(rows)) return false;
        engine::Director& director = engine::Director::shared();
        for (const auto& [row, col] : {std::pair{1, 2}, std::pair{0, 2}}) {
            const std::optional<engine::Vec2> point = scene->boardCellCentre(row, col);
            if (!point) return false;
            director.queueTouch(engine::TouchPhase::Began, 0, *point);
            director.step(kFrame);
            director.queueTouch(engine::TouchPhase::Ended, 0, *point);
            director.step(kFrame);
        }
        // The swap takes 0.25 s; the line then resolves and the blast and labels set off.
        for (int i = 0; i < 16 + framesAfterSwap; ++i) director.step(kFrame);
        return scene->isBusy;
    }

private:
    std::string directory_;
};

}  // namespace bench
