#pragma once

// The title screen: the first scene and the one every other scene returns to.
int TitleScene();
