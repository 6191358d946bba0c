package com.vorli.quazel;

/** Desktop: the game's panel that shows the page the plugin loaded. */
public interface WebViewHost {
  /** links holds one "text TAB address" line per link of the page. */
  void showPage(String url, String title, String picture, String links);

  void hidePage();
}
