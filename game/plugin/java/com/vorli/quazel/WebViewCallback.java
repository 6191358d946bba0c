package com.vorli.quazel;

/** What the web view asks of the game: where to go instead of an address, and that it closed. */
public interface WebViewCallback {
  /** The address to load instead of url, or null to load nothing. */
  String redirectURL(String url);

  void closeBrowserView(int result);
}
