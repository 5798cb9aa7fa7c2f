package glintmere.test;

import java.util.Arrays;

/**
 * The bridge's counterpart in the JVM tests: one static method per signature the bridge calls. Each
 * records what it received in lastCall, which the tests read back through the bridge.
 */
public final class HostProbe {
    private static String lastCall = "";

    private HostProbe() {}

    private static void record(String call) {
        lastCall = call;
    }

    private static String show(String text) {
        return text == null ? "null" : "'" + text + "'/" + text.length();
    }

    public static String lastCall() {
        return lastCall;
    }

    public static void reset() {
        lastCall = "";
    }

    public static void voidCall() { record("voidCall()"); }

    public static boolean boolCall() {
        record("boolCall()");
        return true;
    }

    public static float floatCall() {
        record("floatCall()");
        return 2.5f;
    }

    public static String stringCall() {
        record("stringCall()");
        return "na\u00efve \ud83c\udfb2";
    }

    public static String nullStringCall() {
        record("nullStringCall()");
        return null;
    }

    public static void voidCall(int value) { record("voidCall(I " + value + ")"); }

    public static boolean boolCall(int value) {
        record("boolCall(I " + value + ")");
        return value == 7;
    }

    public static void voidCall(int first, int second) { record("voidCall(II " + first + " " + second + ")"); }

    public static void voidCall(long value) { record("voidCall(J " + value + ")"); }

    public static void voidCall(float value) { record("voidCall(F " + value + ")"); }

    public static void voidCall(String text) { record("voidCall(S " + show(text) + ")"); }

    public static boolean boolCall(String text) {
        record("boolCall(S " + show(text) + ")");
        return "yes".equals(text);
    }

    public static int intCall(String text) {
        record("intCall(S " + show(text) + ")");
        return text == null ? -1 : text.length();
    }

    public static void voidCall(String text, boolean flag) { record("voidCall(SZ " + show(text) + " " + flag + ")"); }

    public static int intCall(String text, boolean flag) {
        record("intCall(SZ " + show(text) + " " + flag + ")");
        return flag ? 41 : 40;
    }

    public static void voidCall(String text, int value) { record("voidCall(SI " + show(text) + " " + value + ")"); }

    public static void voidCall(String text, long value) { record("voidCall(SJ " + show(text) + " " + value + ")"); }

    public static void voidCall(int value, String text) { record("voidCall(IS " + value + " " + show(text) + ")"); }

    public static void voidCall(int value, byte[] bytes, int length) {
        record("voidCall(I[BI " + value + " " + Arrays.toString(bytes) + " " + length + ")");
    }

    public static void voidCall(long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8, long a9,
            long a10, long a11, long a12, long a13) {
        record("voidCall(13J " + Arrays.toString(new long[] {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13})
                + ")");
    }

    public static void voidCall(String t1, String t2, String t3, long v1, long v2, long v3) {
        record("voidCall(SSSJJJ " + show(t1) + " " + show(t2) + " " + show(t3) + " " + v1 + " " + v2 + " " + v3
                + ")");
    }

    public static void throwingCall() {
        record("throwingCall()");
        throw new IllegalStateException("probe failure");
    }

    public static boolean throwingBoolCall() {
        throw new IllegalStateException("probe bool failure");
    }

    public static String throwingStringCall() {
        throw new IllegalStateException("probe string failure");
    }

    public static void setAdsMode(String mode) {
        System.setProperty("glintmere.ads", mode);
    }
}
