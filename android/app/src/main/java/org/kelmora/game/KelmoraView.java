package org.kelmora.game;

import android.annotation.SuppressLint;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import android.view.View;
import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;
import javax.microedition.khronos.opengles.GL10;

/** The OpenGL ES 2 surface the game draws on; its GL thread runs the game. */
final class KelmoraView extends GLSurfaceView implements GLSurfaceView.Renderer, GameSurface {
    KelmoraView(AppActivity activity) {
        super(activity);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(new ConfigChooser());
        // Most pauses keep the context, and with it the textures.
        setPreserveEGLContextOnPause(true);
        setRenderer(this);
    }

    @Override
    public View view() {
        return this;
    }

    @Override
    public void onGameThread(Runnable work) {
        queueEvent(work);
    }

    @SuppressLint("ClickableViewAccessibility")
    @Override
    public boolean onTouchEvent(MotionEvent event) {
        GameSurface.forwardTouch(this, event);
        return true;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        NativeBridge.nativeSurfaceCreated();
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        NativeBridge.nativeSurfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        NativeBridge.nativeDrawFrame(System.nanoTime());
    }

    /** RGBA 8 bits, 24-bit depth and 8-bit stencil, as the game asks; else 16-bit depth and no stencil. */
    private static final class ConfigChooser implements GLSurfaceView.EGLConfigChooser {
        private static final int EGL_OPENGL_ES2_BIT = 4;

        @Override
        public EGLConfig chooseConfig(EGL10 egl, EGLDisplay display) {
            EGLConfig config = choose(egl, display, 24, 8);
            if (config == null) config = choose(egl, display, 16, 0);
            if (config == null) throw new IllegalStateException("no OpenGL ES 2 configuration with RGBA 8 bits");
            return config;
        }

        private static EGLConfig choose(EGL10 egl, EGLDisplay display, int depth, int stencil) {
            int[] attributes = {
                EGL10.EGL_RED_SIZE, 8, EGL10.EGL_GREEN_SIZE, 8, EGL10.EGL_BLUE_SIZE, 8, EGL10.EGL_ALPHA_SIZE, 8,
                EGL10.EGL_DEPTH_SIZE, depth, EGL10.EGL_STENCIL_SIZE, stencil,
                EGL10.EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL10.EGL_NONE
            };
            EGLConfig[] configs = new EGLConfig[1];
            int[] count = new int[1];
            if (!egl.eglChooseConfig(display, attributes, configs, 1, count) || count[0] < 1) return null;
            return configs[0];
        }
    }
}
