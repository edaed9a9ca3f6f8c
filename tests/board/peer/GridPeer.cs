// The other side of the grid interoperability test: a .NET program whose
// assembly is named Assembly-CSharp, like a C# game's, declaring BinaryGrid
// and reading and writing it with BinaryFormatter.
//
//   mono Assembly-CSharp.exe write KIND OUT   a grid of that kind to OUT
//   mono Assembly-CSharp.exe dump IN          the grid in IN, as text
//
// The text (one member per line, floats as their bits, arrays as their
// extents then every item, second index fastest) is what the test compares.

using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class BinaryGrid {
  public int sizeX;
  public int sizeY;
  public float duration;
  public float bestDuration;
  public bool finished;
  public int level;
  public int gridNumber;
  public byte[,] laGrilleValeurs;
  public byte[,] laGrilleRang;
  public ushort[,] laGrilleSuppositions;
  public byte[,] laGrilleSolution;
}

public static class GridPeer {
  public static int Main(string[] args) {
    try {
      if (args.Length == 3 && args[0] == "write") {
        object o = Make(args[1]);
        using (FileStream s = File.Create(args[2])) new BinaryFormatter().Serialize(s, o);
        return 0;
      }
      if (args.Length == 2 && args[0] == "dump") {
        object o;
        using (FileStream s = File.OpenRead(args[1])) o = new BinaryFormatter().Deserialize(s);
        Console.Out.Write(Dump((BinaryGrid)o));
        return 0;
      }
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
    Console.Error.WriteLine("usage: write KIND OUT | dump IN");
    return 2;
  }

  static object Make(string kind) {
    int ex = kind == "large" ? 12 : 10, ey = kind == "large" ? 11 : 10;
    BinaryGrid g = new BinaryGrid();
    g.sizeX = 9;
    g.sizeY = 9;
    g.duration = 71999.5f;
    g.bestDuration = 0.1f;
    g.finished = true;
    g.level = 2;
    g.gridNumber = 0;
    if (kind == "offset") {
      // Arrays that start at [1, 1]: still byte[,], but not a grid's.
      g.laGrilleValeurs = (byte[,])Array.CreateInstance(typeof(byte), new int[] {ex, ey}, new int[] {1, 1});
    } else {
      g.laGrilleValeurs = new byte[ex, ey];
    }
    g.laGrilleRang = new byte[ex, ey];
    g.laGrilleSuppositions = new ushort[ex, ey];
    g.laGrilleSolution = new byte[ex, ey];
    int lx = g.laGrilleValeurs.GetLowerBound(0), ly = g.laGrilleValeurs.GetLowerBound(1);
    for (int x = 0; x < ex; ++x)
      for (int y = 0; y < ey; ++y) {
        g.laGrilleValeurs[lx + x, ly + y] = (byte)((x * 7 + y * 3) % 10);
        g.laGrilleRang[x, y] = (byte)((x * 11 + y) % 100);
        g.laGrilleSuppositions[x, y] = (ushort)((x * 977 + y * 131 + 0x8000 * (x % 2)) & 0xFFFF);
        g.laGrilleSolution[x, y] = (byte)((x + y) % 9 + 1);
      }
    if (kind == "shared") g.laGrilleSolution = g.laGrilleValeurs;
    if (kind == "array") return new BinaryGrid[] {g};
    return g;
  }

  static string Bits(float f) {
    return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("X8");
  }

  static void Items(StringBuilder s, string name, Array a) {
    s.Append(name).Append(' ').Append(a.GetLength(0)).Append(' ').Append(a.GetLength(1));
    for (int x = 0; x < a.GetLength(0); ++x)
      for (int y = 0; y < a.GetLength(1); ++y)
        s.Append(' ').Append(Convert.ToString(a.GetValue(a.GetLowerBound(0) + x, a.GetLowerBound(1) + y)));
    s.Append('\n');
  }

  static string Dump(BinaryGrid g) {
    StringBuilder s = new StringBuilder();
    s.Append("sizeX ").Append(g.sizeX).Append('\n');
    s.Append("sizeY ").Append(g.sizeY).Append('\n');
    s.Append("duration ").Append(Bits(g.duration)).Append('\n');
    s.Append("bestDuration ").Append(Bits(g.bestDuration)).Append('\n');
    s.Append("finished ").Append(g.finished ? 1 : 0).Append('\n');
    s.Append("level ").Append(g.level).Append('\n');
    s.Append("gridNumber ").Append(g.gridNumber).Append('\n');
    Items(s, "laGrilleValeurs", g.laGrilleValeurs);
    Items(s, "laGrilleRang", g.laGrilleRang);
    Items(s, "laGrilleSuppositions", g.laGrilleSuppositions);
    Items(s, "laGrilleSolution", g.laGrilleSolution);
    return s.ToString();
  }
}
