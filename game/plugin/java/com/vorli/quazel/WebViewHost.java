package com.vorli.quazel;

/** Desktop: the game's panel that shows the page the plugin loaded. */
public interface WebViewHost {
  /** links holds one "text TAB address" line per link of the page. */
  void showPage(String url, String title, String picture, String links);

  void hidePage();

  /** A page could not be loaded or came too late to be shown; cause says why. */
  void pageFailed(String url, String cause);
}
