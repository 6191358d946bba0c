package com.doodledrive.player;

/** The player's Java side: the activity the game runs in (on the desktop, a stand-in object). */
public final class GamePlayer {
  public static Object currentActivity = new Object() {
    @Override
    public String toString() {
      return "desktop activity";
    }
  };

  private GamePlayer() {}
}
