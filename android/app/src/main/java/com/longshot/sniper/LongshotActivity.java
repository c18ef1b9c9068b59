// The app's activity: SDL's activity runs the game's native main (libmain.so) on its own thread.
package com.longshot.sniper;

import org.libsdl.app.SDLActivity;

public class LongshotActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // c++_shared first: the game and SDL are built against the shared C++ runtime.
        return new String[] { "c++_shared", "SDL2", "main" };
    }
}
