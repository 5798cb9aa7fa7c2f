package com.kestrilo.game.glintmere;

import com.kestrilo.desktop.DesktopHost;
import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;

/** The game's activity on the desktop: ending the game, opening links, and device services it lacks. */
public final class Glintmere {
    private Glintmere() {}

    public static void exit() {
        DesktopHost.log("exit requested");
        DesktopHost.requestExit();
    }

    public static void exitGame(String reason) {
        DesktopHost.log("exit requested (" + reason + ")");
        DesktopHost.requestExit();
    }

    /**
     * Opens web links with xdg-open. Links come from the configuration and from the downloaded promotion
     * catalogue, so only http and https links are opened, each as a single argument with no shell.
     */
    public static void openURL(String url) {
        if (url == null || !isWebLink(url)) {
            DesktopHost.log("not a web link, not opened: " + url);
            return;
        }
        File opener = findOnPath("xdg-open");
        if (!DesktopHost.opensLinks() || opener == null) {
            DesktopHost.log("open link: " + url);
            return;
        }
        try {
            new ProcessBuilder(opener.getPath(), url)
                    .redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")))
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
            DesktopHost.log("opening link: " + url);
        } catch (IOException e) {
            DesktopHost.log("could not open link " + url + ": " + e.getMessage());
        }
    }

    public static void vibrate() {
        DesktopHost.log("vibrate");
    }

    public static void confirmExit() {
        DesktopHost.log("exit confirmation asked");
    }

    public static boolean checkInstalled(String packageName) {
        DesktopHost.log("installed check for " + packageName + ": no apps on the desktop");
        return false;
    }

    static boolean isWebLink(String url) {
        try {
            URI uri = new URI(url);
            String scheme = uri.getScheme();
            return scheme != null
                    && (scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))
                    && uri.getHost() != null;
        } catch (URISyntaxException e) {
            return false;
        }
    }

    private static File findOnPath(String program) {
        String path = System.getenv("PATH");
        if (path == null) return null;
        for (String directory : path.split(File.pathSeparator)) {
            if (directory.isEmpty()) continue;
            File candidate = new File(directory, program);
            if (candidate.isFile() && candidate.canExecute()) return candidate;
        }
        return null;
    }
}
