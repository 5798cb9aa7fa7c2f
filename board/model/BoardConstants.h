#pragma once
// The board's numbers, in one place: the cells' geometry, the z-orders on the game scene's boardLayer,
// the score tags, and the timings of the swap, the drops, the falls and the bounce, the effects, the
// special pairs and the shuffle. Positions are
// design pixels in boardLayer, which sits at (0, E/2) in the scene.

// --- cells ---
// 8 rows (0 at the bottom) of 8 columns (0 at the left), 72 pixels apart; cell (0, 0) at (68, 186).
inline constexpr int kBoardSize = 8;
inline constexpr int kCellSize = 72;
inline constexpr int kFirstCellX = 68;
inline constexpr int kFirstCellY = 186;
inline constexpr float cellX(int col) { return static_cast<float>(col * kCellSize + kFirstCellX); }
inline constexpr float cellY(int row) { return static_cast<float>(row * kCellSize + kFirstCellY); }
// The board picture's centre, where row beams and column beams cross it.
inline constexpr float kBoardCentreX = 320;
inline constexpr float kBoardCentreY = 440;
// Where the praise and notice pictures appear.
inline constexpr float kNoticeX = 320;
inline constexpr float kNoticeY = 470;

// --- z-orders on boardLayer ---
inline constexpr int zBoardPicture = 0;
inline constexpr int zCellBackground = 1;  // Arcade's cell backgrounds
inline constexpr int zInterface = 1;       // the bars, the mode title, the pause button, level and score
inline constexpr int zJewel = 2;
inline constexpr int zInterfaceMark = 2;  // the bar's marker, the support items' icons, "SCORE x2"
inline constexpr int zEffect = 3;         // effect animations, hint pictures, the selection frame, item dots
inline constexpr int zNotice = 4;         // floating score labels, praise and notice pictures
inline constexpr int zLevelUp = 5;
inline constexpr int zPopup = 10;  // the pause popup (the game-over popup stands at 10 on the scene's layer)

// --- score tags: the base points a destroyed jewel carries in its node tag ---
inline constexpr int kPlainLineTag = 30;  // a plain line of three; a jewel the remove-colour item takes
inline constexpr int kSpecialTag = 40;    // a line of three with a special, of four, a crossing, a blast,
                                          // a special pair
inline constexpr int kLongLineTag = 50;   // a line of five or more

// --- timings, in seconds ---
inline constexpr float kSwapTime = 0.25f;        // the swap, judged when it has run
inline constexpr double kSwapBackWait = 0.26;    // a swap that does not stand, back and done
inline constexpr float kNormalMatchWait = 0.2f;  // a standing swap's lines, then the refill
inline constexpr double kCascadeDelay = 0.2;     // a cascade step's lines, then the refill
// Every drop and fall ends kBounce pixels below the cell, then bounces through kBounce above it.
inline constexpr float kBounce = 8;
inline constexpr double kBounceTime = 0.05;  // each of the two moves of the bounce
// Jewels that drop in start 950 pixels above their cells: row * kCellSize + kDropStartY.
inline constexpr int kDropStartY = 1136;
// The first board: row 0 falls for 0.5 s, each row above 0.1 s longer (so rows land 0.1 s apart).
inline constexpr double kDealFallTime = 0.5;
inline constexpr double kDealRowDelay = 0.1;
// The refill: a jewel for row r falls for 0.25 + r * 0.01 s and has landed 0.1 s later.
inline constexpr double kRefillFallTime = 0.25;
inline constexpr double kRefillRowDelay = 0.01;
inline constexpr double kRefillArrival = kRefillFallTime + 2 * kBounceTime;
// A jewel falling n rows moves for n * 0.06 + 0.05 s; the longest fall, bounce included, is over
// n * 0.06 + 0.15 s after the falls start.
inline constexpr double kFallPerRow = 0.06;
inline constexpr double kFallTime = 0.05;
inline constexpr double kFallsOver = 0.15;

// Blast and combined-effect animations show each picture for 0.08 s.
inline constexpr float kEffectFrameTime = 0.08f;
// The special pairs: the jewels that blink and go blink once over 0.3 s; the refill waits for each
// combination's effect (thunder + thunder, thunder + bomb, bomb + bomb, the multicolour jewel's).
inline constexpr double kBlinkAndGoTime = 0.3;
inline constexpr float kThunderPairWait = 0.4f;
inline constexpr float kThunderBombWait = 0.6f;
inline constexpr float kBombPairWait = 0.4f;
inline constexpr float kMulticolourPairWait = 0.55f;
// The shuffle: the jewels shrink away in 0.5 s and the pairs change places 1.2 s after the notice;
// they grow back in 0.5 s and the board is judged again 0.6 s after the exchange.
inline constexpr double kShuffleScaleTime = 0.5;
inline constexpr double kShuffleExchangeDelay = 1.2;
inline constexpr double kShuffleSettleDelay = 0.6;
