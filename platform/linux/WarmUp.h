#pragma once

namespace jessamar::platform {

// Once the program has painted its first window, loads GIO and builds its index of the
// desktop's applications on a thread of the pool, so that neither start-up nor the first
// pick waits for them. Called once, as the application object is made.
void warmUpAfterTheFirstPaint();

} // namespace jessamar::platform
